// For the page's tests: every block of samples the sound output makes goes
// back to the page, with the frame of the output it starts at. Loaded only
// when a test listens (Module.shootzAudio.listen); the sound itself is made
// by the browser's own nodes.
'use strict';

registerProcessor('shootz-tap', class extends AudioWorkletProcessor {
  process(inputs) {
    const input = inputs[0][0];
    // An input with nothing connected is silence of no channels.
    const samples = input ? input.slice() : new Float32Array(128);
    this.port.postMessage({samples, frame: currentFrame});
    return true;
  }
});
