// The loudspeaker's square wave, made on the browser's audio thread: the
// page's host hands over the queued sounds as spans of frames, and this
// makes them sample by sample, band-limited, with the same volume and fades
// as the window's output (src/presentation/host/square_voice.h). Loaded as
// an AudioWorklet module, or as a plain script where the page cannot run
// one (then a script processor on the page's thread drives it).
'use strict';

const Volume = Math.fround(0.2);  // of full scale: moderate
const RampSeconds = 0.0005;       // fade in and out, against clicks
const HighestAudible = 0.45;      // of the sample rate; above it stays silent

// The correction that turns the naive step at phase 0 into a band-limited one.
function polyBlep(phase, increment) {
  if (phase < increment) {
    const t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class ShootzSoundMaker {
  constructor(rate) {
    this.rate = rate;
    this.sounds = [];  // first frame, frame after the last, frequency; in order
    this.at = 0;       // the first of them not over
    this.listening = false;
    this.volume = 1;       // the player's, wanted
    this.madeVolume = 1;   // at the end of the latest block
    this.phase = 0;
    this.increment = 0;  // cycles a sample of the tone sounding or fading out
    this.gain = 0;
  }

  // A message of the page's host: {sounds} in place of those before,
  // {volume} the player's, or {listen}: every block made goes back to the
  // page (for its tests).
  take(message) {
    if (message.sounds) {
      this.sounds = message.sounds;
      this.at = 0;
    }
    if (typeof message.volume === 'number') this.volume = Math.min(1, Math.max(0, message.volume));
    if (message.listen) this.listening = true;
  }

  // The samples of `out`, the first being frame `frame` of the output.
  make(out, frame) {
    const sounds = this.sounds;
    for (let i = 0; i < out.length; ++i, ++frame) {
      while (this.at < sounds.length && sounds[this.at + 1] <= frame) this.at += 3;
      const sounding = this.at < sounds.length && sounds[this.at] <= frame;
      out[i] = this.sample(sounding ? sounds[this.at + 2] : 0);
    }
    // A new volume is reached across the block, without a click.
    if (this.volume === 1 && this.madeVolume === 1) return;
    const step = out.length > 0 ? (this.volume - this.madeVolume) / out.length : 0;
    for (let i = 0; i < out.length; ++i) out[i] = Math.fround(out[i] * (this.madeVolume + step * (i + 1)));
    this.madeVolume = this.volume;
  }

  // One sample of `frequency` (0: silence). The phase runs on, so a change
  // of frequency keeps the wave whole; going to or from silence it fades.
  sample(frequency) {
    let target = 0;
    if (frequency > 0 && frequency < HighestAudible * this.rate) {
      this.increment = frequency / this.rate;
      target = 1;
    }
    if (this.gain === 0 && target === 0) return 0;
    const phase = this.phase;
    const increment = this.increment;
    const half = phase + 0.5 >= 1.0 ? phase - 0.5 : phase + 0.5;
    const value = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, increment) - polyBlep(half, increment);
    const out = Math.fround(Math.fround(value * this.gain) * Volume);
    this.phase += increment;
    if (this.phase >= 1.0) this.phase -= 1.0;
    const step = 1.0 / (RampSeconds * this.rate);
    this.gain = target > this.gain ? Math.min(target, this.gain + step) : Math.max(target, this.gain - step);
    return out;
  }
}

if (typeof registerProcessor === 'function') {
  registerProcessor('shootz-sound', class extends AudioWorkletProcessor {
    constructor() {
      super();
      this.maker = new ShootzSoundMaker(sampleRate);
      this.port.onmessage = (event) => this.maker.take(event.data);
    }

    process(inputs, outputs) {
      const out = outputs[0][0];
      if (!out) return true;
      this.maker.make(out, currentFrame);
      if (this.maker.listening) this.port.postMessage(out.slice());
      return true;
    }
  });
} else {
  self.ShootzSoundMaker = ShootzSoundMaker;
}
