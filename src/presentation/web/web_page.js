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
  // around it is laid out or drawn again. A desynchronized context hands
  // each picture to the compositor at once, without a frame of the page's
  // (its style, layout and paint). Where the browser's canvases cannot be
  // desynchronized, the canvas handed to an offscreen one does the same at
  // a higher cost; where it has neither, the picture shows with the page's
  // next frame.
  $shootzPageScreen: function (canvas) {
    var options = {alpha: false, desynchronized: true};
    // Asked of a canvas of its own: the page's, once it has a context,
    // can no longer be handed over.
    var desynchronized = false;
    try {
      var probe = document.createElement('canvas').getContext('2d', options);
      desynchronized = !!(probe && probe.getContextAttributes && probe.getContextAttributes().desynchronized);
    } catch (error) {}
    var target = !desynchronized && canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
    canvas.style.imageRendering = 'pixelated';
    return {target: target, context: target.getContext('2d', options), box: ''};
  },

  // The picture in its box; the room around it is black.
  shootz_page_show_picture__deps: ['$shootzPageScreen'],
  shootz_page_show_picture: function (rgba, width, height, boxX, boxY, boxWidth, boxHeight, firstRow, endRow) {
    var canvas = Module.canvas;
    var screen = Module.shootzScreen || (Module.shootzScreen = shootzPageScreen(canvas));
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

  // How the gain of the sounds goes (from `level` at the context's time
  // `now`) for the sounds handed over: `spans` of three numbers each, the
  // frame of a sound's first sample, the frame after its last, its
  // frequency (0, or too high to be heard: silence). Returns the gain's
  // course, points {time, value} in seconds of the context's clock with
  // straight lines between them (the last value holds), and the frequency
  // of each sound from the time it starts. A sound fades in and out against
  // clicks; one that follows another without a gap goes on from it with no
  // fade, so a tune's notes keep the wave whole. What is over by `now` is
  // left alone; a sound already sounding goes on from the level it has.
  $shootzSoundCourse__deps: ['$shootzLevelAt'],
  $shootzSoundCourse: function (spans, rate, now, level) {
    var RampSeconds = 0.0005;  // a whole fade, in or out
    var HighestAudible = 0.45;  // of the sample rate
    var course = [{time: now, value: level}];
    var tones = [];
    // The gain from time `at` towards `target`: a fade still under way
    // there stops where it stands.
    var fadeTo = function (target, at) {
      var last = course[course.length - 1];
      if (at < last.time) {
        var value = shootzLevelAt(course, at);
        while (course[course.length - 1].time > at) course.pop();
        if (course[course.length - 1].time < at) course.push({time: at, value: value});
      } else if (at > last.time) {
        course.push({time: at, value: last.value});
      }
      var from = course[course.length - 1].value;
      if (from !== target) course.push({time: at + Math.abs(target - from) * RampSeconds, value: target});
    };
    fadeTo(0, now);  // unless a sound goes on from now
    for (var i = 0; i + 2 < spans.length; i += 3) {
      var frequency = spans[i + 2];
      var end = spans[i + 1] / rate;
      if (!(frequency > 0 && frequency < HighestAudible * rate) || end <= now) continue;
      var start = Math.max(now, spans[i] / rate);
      tones.push({time: start, frequency: frequency});
      fadeTo(1, start);
      fadeTo(0, end);
    }
    return {course: course, tones: tones};
  },

  // The value of a gain's course (see shootzSoundCourse) at `time`.
  $shootzLevelAt: function (course, time) {
    var i = 0;
    while (i + 1 < course.length && course[i + 1].time <= time) ++i;
    var from = course[i], to = course[i + 1];
    if (!to || time <= from.time) return from.value;
    return from.value + (to.value - from.value) * (time - from.time) / (to.time - from.time);
  },

  // The square wave is made by the browser's own nodes, on its audio
  // thread with no script of the page's running for it: an oscillator
  // running while the output runs, through a gain the sounds handed over
  // switch on and off ahead of their time, through the player's volume.
  shootz_page_start_audio: function () {
    var audio = null;
    try {
      var Context = window.AudioContext || window.webkitAudioContext;
      var context = new Context({latencyHint: 'interactive'});
      audio = Module.shootzAudio = {context: context, listeners: []};
      context.resume();
    } catch (error) {
      console.warn('No audio output: the game is silent (' + error + ')');
      return;
    }
    // A band-limited square of full scale (the browser's own 'square' is
    // scaled down to keep its ripple within it: 1.4 dB quieter).
    var partials = 2048;
    var sines = new Float32Array(partials);
    for (var k = 1; k < partials; k += 2) sines[k] = 4 / (Math.PI * k);
    var wave = context.createOscillator();
    wave.setPeriodicWave(context.createPeriodicWave(new Float32Array(partials), sines, {disableNormalization: true}));
    var sounding = context.createGain();
    sounding.gain.value = 0;
    var volume = context.createGain();
    audio.fullVolume = Math.fround(0.2);  // of full scale: moderate, at the player's 100%
    volume.gain.value = audio.fullVolume;
    wave.connect(sounding);
    sounding.connect(volume);
    volume.connect(context.destination);
    wave.start();
    audio.wave = wave;
    audio.sounding = sounding;
    audio.volume = volume;
    audio.node = volume;  // what goes to the loudspeaker
    audio.course = [{time: 0, value: 0}];  // the sounding gain's, as scheduled
    // The host hands a sound over at least a render quantum ahead of the
    // frames made, or as far ahead as the browser renders at once.
    var latency = context.baseLatency || 0;
    audio.lead = Math.max(128, Math.ceil(latency * context.sampleRate / 128) * 128);
    // For the page's tests: every block the output makes, and the frame it
    // starts at, from once the tap is up (the promise it returns).
    audio.listen = function (listener) {
      audio.listeners.push(listener);
      if (!audio.tap) {
        audio.tap = context.audioWorklet.addModule('sound_tap.js').then(function () {
          if (Module.shootzAudio !== audio) return;
          var tap = new AudioWorkletNode(context, 'shootz-tap', {numberOfInputs: 1, numberOfOutputs: 0});
          tap.port.onmessage = function (event) {
            audio.listeners.forEach(function (listener) { listener(event.data.samples, event.data.frame); });
          };
          audio.node.connect(tap);
        });
      }
      return audio.tap;
    };
  },

  shootz_page_audio_rate: function () {
    var audio = Module.shootzAudio;
    return audio && (audio.context.state === 'running' || audio.resting) ? audio.context.sampleRate : 0;
  },

  shootz_page_audio_rest: function (rest) {
    var audio = Module.shootzAudio;
    if (!audio) return;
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
    return audio && !audio.resting && audio.context.state === 'running' ? 1 : 0;
  },

  shootz_page_audio_frames: function () {
    var audio = Module.shootzAudio;
    return audio ? Math.round(audio.context.currentTime * audio.context.sampleRate) : 0;
  },

  shootz_page_audio_lead: function () {
    var audio = Module.shootzAudio;
    return audio ? audio.lead : 0;
  },

  // What was scheduled from the context's time on gives way to the sounds
  // handed over now.
  shootz_page_audio_sounds__deps: ['$shootzSoundCourse', '$shootzLevelAt'],
  shootz_page_audio_sounds: function (spans, count) {
    var audio = Module.shootzAudio;
    if (!audio) return;
    var now = audio.context.currentTime;
    var list = count ? HEAPF64.subarray(spans >> 3, (spans >> 3) + 3 * count) : [];
    var next = shootzSoundCourse(list, audio.context.sampleRate, now, shootzLevelAt(audio.course, now));
    var gain = audio.sounding.gain;
    var frequency = audio.wave.frequency;
    gain.cancelScheduledValues(now);
    frequency.cancelScheduledValues(now);
    next.course.forEach(function (point, i) {
      if (i === 0) gain.setValueAtTime(point.value, point.time);
      else gain.linearRampToValueAtTime(point.value, point.time);
    });
    next.tones.forEach(function (tone) { frequency.setValueAtTime(tone.frequency, tone.time); });
    audio.course = next.course;
  },

  // A new volume is reached within a few milliseconds, without a click.
  shootz_page_audio_volume: function (volume) {
    var audio = Module.shootzAudio;
    if (!audio) return;
    var gain = audio.volume.gain;
    var now = audio.context.currentTime;
    gain.cancelScheduledValues(now);
    gain.setTargetAtTime(audio.fullVolume * volume, now, 128 / 3 / audio.context.sampleRate);
  },

  shootz_page_stop_audio: function () {
    var audio = Module.shootzAudio;
    if (!audio) return;
    Module.shootzAudio = null;
    audio.wave.stop();
    audio.volume.disconnect();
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
