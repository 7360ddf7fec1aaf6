#pragma once
// Xlib's functions from the libraries SDL has loaded for its window, so that
// the game links neither libX11 nor libXext.
#include <dlfcn.h>

#include <cstring>

namespace shootz {

// `function` set to `name` in `library`, or null where it is not there.
template <typename Function>
void findX11Symbol(void* library, const char* name, Function& function) {
    function = nullptr;
    if (void* address = library ? dlsym(library, name) : nullptr) std::memcpy(&function, &address, sizeof function);
}

}  // namespace shootz
