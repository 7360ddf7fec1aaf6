// The page's side of the browser host (web_page.h): the canvas, the Web
// Audio node and the time of day. The page that loads the game sets
// Module.canvas, a canvas alone in an element of its own that gives the
// room for the picture, and may set Module.onPicture, Module.onGameEnded,
// Module.onGameFailed, Module.onSettingRefused, Module.onTitle and
// Module.toggleFullscreen.
mergeInto(LibraryManager.library, {
  // Measured when the room changes size, not each time it is asked: asking
  // the page for sizes makes it lay itself out.
  shootz_page_output_size: function (widthPointer, heightPointer) {
    var room = Module.shootzRoom;
    if (!room) {
      var element = Module.canvas.parentElement;
      room = Module.shootzRoom = {};
      room.measure = function () {
        var ratio = window.devicePixelRatio || 1;
        room.width = Math.max(1, Math.round(element.clientWidth * ratio));
        room.height = Math.max(1, Math.round(element.clientHeight * ratio));
      };
      // The host shows the picture in the new room at the page's next frame
      // (once, however often the room changed meanwhile).
      var asked = false;
      var changed = function () {
        room.measure();
        if (asked) return;
        asked = true;
        requestAnimationFrame(function () {
          asked = false;
          Module['_shootz_show_frame']();
        });
      };
      room.measure();
      if (window.ResizeObserver) new ResizeObserver(changed).observe(element);
      else Module.shootzRoomEveryTime = true;  // without the observer, measured each time
      window.addEventListener('resize', changed);  // the pixel ratio too
    }
    if (Module.shootzRoomEveryTime) room.measure();
    HEAP32[widthPointer >> 2] = room.width;
    HEAP32[heightPointer >> 2] = room.height;
  },

  // The canvas holds the screen's own pixels, and the browser enlarges it
  // into its box with the nearest pixel when it composes the page: only
  // the rows that changed are put each picture, and nothing of the page
  // around it is laid out or drawn again. Handed to an offscreen canvas
  // (where the browser has one), a picture goes to the compositor by
  // itself, without a frame of the page's. The room around it is black.
  shootz_page_show_picture: function (rgba, width, height, boxX, boxY, boxWidth, boxHeight, firstRow, endRow) {
    var canvas = Module.canvas;
    var screen = Module.shootzScreen;
    if (!screen) {
      canvas.style.imageRendering = 'pixelated';
      var target = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
      screen = Module.shootzScreen = {target: target, context: target.getContext('2d', {alpha: false}), box: ''};
    }
    var style = canvas.style;
    if (width <= 0) {
      style.visibility = 'hidden';
    } else {
      // The page's style is set only when it changes: each change has the
      // page laid out again.
      var ratio = window.devicePixelRatio || 1;
      var box = [boxX, boxY, boxWidth, boxHeight].map(function (n) { return n / ratio + 'px'; });
      if (screen.box !== box.join()) {
        screen.box = box.join();
        style.position = 'absolute';
        style.left = box[0];
        style.top = box[1];
        style.width = box[2];
        style.height = box[3];
      }
      if (style.visibility !== 'visible') style.visibility = 'visible';
      if (screen.target.width !== width) screen.target.width = width;
      if (screen.target.height !== height) screen.target.height = height;
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      screen.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, firstRow, width, endRow - firstRow);
    }
    if (Module.onPicture) Module.onPicture(width > 0);
  },

  shootz_page_toggle_fullscreen: function () {
    if (Module.toggleFullscreen) Module.toggleFullscreen();
  },

  // The square wave is made on the audio thread by the worklet of
  // sound_worklet.js; where the page may not run one (an address that is not
  // a secure context), the same code runs in a script processor instead.
  shootz_page_start_audio: function () {
    var audio = null;
    try {
      var Context = window.AudioContext || window.webkitAudioContext;
      var context = new Context({latencyHint: 'interactive'});
      audio = Module.shootzAudio = {context: context, node: null, lead: 128, listeners: []};
      context.resume();
    } catch (error) {
      console.warn('No audio output: the game is silent (' + error + ')');
      return;
    }
    function connect(node) {
      audio.node = node;
      node.connect(audio.context.destination);
      // For the page's tests: every block made, as it is made.
      audio.listen = function (listener) {
        audio.listeners.push(listener);
        audio.send({listen: true});
      };
    }
    function withoutWorklet() {
      var script = document.createElement('script');
      script.src = 'sound_worklet.js';
      script.onload = function () {
        if (Module.shootzAudio !== audio) return;
        var maker = new ShootzSoundMaker(audio.context.sampleRate);
        var node = audio.context.createScriptProcessor(1024, 0, 1);
        var frame = 0;
        node.onaudioprocess = function (event) {
          var out = event.outputBuffer.getChannelData(0);
          maker.make(out, frame);
          frame += out.length;
          audio.listeners.forEach(function (listener) { listener(out); });
        };
        audio.framesMade = function () { return frame; };
        audio.lead = 2048;
        audio.send = function (message) { maker.take(message); };
        connect(node);
      };
      document.head.appendChild(script);
    }
    if (!audio.context.audioWorklet) {
      withoutWorklet();
      return;
    }
    audio.context.audioWorklet.addModule('sound_worklet.js').then(function () {
      if (Module.shootzAudio !== audio) return;
      var node = new AudioWorkletNode(audio.context, 'shootz-sound',
                                      {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1]});
      node.port.onmessage = function (event) {
        audio.listeners.forEach(function (listener) { listener(event.data); });
      };
      var latency = audio.context.baseLatency || 0;
      audio.lead = Math.max(128, Math.ceil(latency * audio.context.sampleRate / 128) * 128);
      audio.framesMade = function () { return Math.round(audio.context.currentTime * audio.context.sampleRate); };
      audio.send = function (message) { node.port.postMessage(message); };
      connect(node);
    }).catch(function (error) {
      console.warn('No audio worklet (' + error + '): the sound is made on the page\'s thread');
      withoutWorklet();
    });
  },

  shootz_page_audio_rate: function () {
    var audio = Module.shootzAudio;
    return audio && audio.node && (audio.context.state === 'running' || audio.resting) ? audio.context.sampleRate : 0;
  },

  shootz_page_audio_rest: function (rest) {
    var audio = Module.shootzAudio;
    if (!audio || !audio.node) return;
    if (rest) {
      audio.resting = true;
      audio.context.suspend();
      return;
    }
    var woken = function () {
      clearTimeout(audio.wakeTimer);
      audio.resting = false;
    };
    audio.wakeTimer = setTimeout(woken, 500);
    audio.context.resume().then(woken, woken);
  },

  shootz_page_audio_awake: function () {
    var audio = Module.shootzAudio;
    return audio && audio.node && !audio.resting && audio.context.state === 'running' ? 1 : 0;
  },

  shootz_page_audio_frames: function () {
    var audio = Module.shootzAudio;
    return audio && audio.node ? audio.framesMade() : 0;
  },

  shootz_page_audio_lead: function () {
    var audio = Module.shootzAudio;
    return audio ? audio.lead : 0;
  },

  shootz_page_audio_sounds: function (spans, count) {
    var audio = Module.shootzAudio;
    if (audio && audio.node) audio.send({sounds: count ? Array.from(HEAPF64.subarray(spans >> 3, (spans >> 3) + 3 * count)) : []});
  },

  shootz_page_audio_volume: function (volume) {
    var audio = Module.shootzAudio;
    if (audio && audio.node) audio.send({volume: volume});
  },

  shootz_page_stop_audio: function () {
    var audio = Module.shootzAudio;
    if (!audio) return;
    Module.shootzAudio = null;
    if (audio.node) {
      audio.node.onaudioprocess = null;
      audio.node.disconnect();
    }
    audio.context.close();
  },

  // The game goes on as a callback of the page's: where it then stops for
  // good (the host leaves it, keeping the program alive) that is no error.
  shootz_page_wait__deps: ['$Asyncify', '$callUserCallback'],
  shootz_page_wait: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var timer;
      var end = function () {
        if (Module.shootzWake !== end) return;
        Module.shootzWake = null;
        clearTimeout(timer);
        callUserCallback(wakeUp);
      };
      Module.shootzWake = end;
      timer = setTimeout(end, ms);
    });
  },

  // From inside the key's handler: the game goes on once that has returned.
  shootz_page_wake: function () {
    var wake = Module.shootzWake;
    if (wake) Promise.resolve().then(wake);
  },

  shootz_page_show_title: function (title) {
    var text = UTF8ToString(title);
    document.title = text;
    if (Module.onTitle) Module.onTitle(text);
  },

  // A browser tells a page of its pads, and shows them, only once the
  // player has pressed something on one; the program is told once.
  shootz_page_watch_gamepads: function () {
    var connected = function () {
      window.removeEventListener('gamepadconnected', connected);
      Module['_shootz_gamepad_connected']();
    };
    window.addEventListener('gamepadconnected', connected);
  },

  // The standard mapping's buttons: 12 to 15 the d-pad, 0 south, 1 east,
  // 9 start; axes 0 and 1 the left stick.
  shootz_page_gamepads: function (pads, most) {
    if (!navigator.getGamepads || !document.hasFocus()) return 0;
    var all = navigator.getGamepads();
    var buttons = [12, 13, 14, 15, 0, 1, 9];
    var count = 0;
    for (var i = 0; i < all.length && count < most; ++i) {
      var pad = all[i];
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      var held = 0;
      for (var b = 0; b < buttons.length; ++b) {
        var button = pad.buttons[buttons[b]];
        if (button && button.pressed) held |= 1 << b;
      }
      var axis = function (n) {
        var value = pad.axes.length > n ? pad.axes[n] : 0;
        return Math.max(-32768, Math.min(32767, Math.round(value * 32767)));
      };
      var at = (pads >> 2) + count * 4;
      HEAP32[at] = pad.index;
      HEAP32[at + 1] = held;
      HEAP32[at + 2] = axis(0);
      HEAP32[at + 3] = axis(1);
      ++count;
    }
    return count;
  },

  shootz_page_seconds_since_midnight: function () {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  },

  shootz_page_game_ended: function () {
    if (Module.onGameEnded) Module.onGameEnded();
  },

  // The game stopped on an error (an "Illegal function call").
  shootz_page_game_failed: function (message) {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
  },

  // A setting of the address was refused; the game runs on without it.
  shootz_page_setting_refused: function (message) {
    if (Module.onSettingRefused) Module.onSettingRefused(UTF8ToString(message));
  },

  // Module.shootzReplay = {name, text}: the replay to play, set by the page
  // before the program starts. Replays are ASCII text.
  shootz_page_replay_size: function () {
    var replay = Module.shootzReplay;
    return replay ? lengthBytesUTF8(replay.text) : 0;
  },
  shootz_page_replay_text: function (buffer, size) {
    stringToUTF8(Module.shootzReplay ? Module.shootzReplay.text : '', buffer, size + 1);
  },
  shootz_page_replay_name: function (buffer, size) {
    stringToUTF8(Module.shootzReplay ? Module.shootzReplay.name : '', buffer, size);
  },

  // The game as a replay: Module.onReplayKept(text) keeps it.
  shootz_page_keep_replay: function (text) {
    if (Module.onReplayKept) Module.onReplayKept(UTF8ToString(text));
  },

  shootz_page_replay_over: function () {
    if (Module.onReplayOver) Module.onReplayOver();
  },

  shootz_page_replay_failed: function (message) {
    if (Module.onReplayFailed) Module.onReplayFailed(UTF8ToString(message));
  },
});
