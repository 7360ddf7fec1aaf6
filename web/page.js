// The page around the game: hands the address's settings to the program,
// shows what becomes of the sound and of the game, switches fullscreen, and
// lets a test look in through window.shootz.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var args = [];
  // ?clock=SECONDS fixes the time of day at start (as the headless runner's
  // --clock), ?soundlog keeps the log of every sound: for tests.
  if (params.has('clock')) args.push('--clock', params.get('clock'));
  if (params.has('soundlog')) args.push('--sound-log');

  var canvas = document.getElementById('canvas');
  var screen = document.getElementById('screen');
  var message = document.getElementById('message');
  var again = document.getElementById('again');
  var firstPictureMs = null;
  var ready = false;
  // A refused setting of the address stays in front of whatever else is said;
  // what the page's own keys did (the title's message: the volume) stands in
  // for the rest while the title shows it.
  var refused = '';
  var said = message.textContent;
  var note = '';

  function show() {
    var text = note || said;
    message.textContent = refused && text ? refused + ' ' + text : refused || text;
  }

  function say(text) {
    said = text;
    show();
  }

  // The picture alone fills the screen. Where the browser lets a page keep
  // Esc in fullscreen (holding it then leaves), Esc still ends the game as
  // in the window; elsewhere the first Esc leaves fullscreen.
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (screen.requestFullscreen) {
      screen.requestFullscreen().then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(['Escape']);
      }).catch(function () {});
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    onRuntimeInitialized: function () { ready = true; },
    onPicture: function (drawn) {
      if (drawn && firstPictureMs === null) firstPictureMs = performance.now();  // since the page was asked for
    },
    onGameEnded: function () {
      say('The game has ended.');
      again.hidden = false;
      again.focus();
    },
    onGameFailed: function (why) {
      say('The game stopped: ' + why);
      again.hidden = false;
    },
    // Out of memory and the like.
    onAbort: function (why) { Module.onGameFailed(String(why)); },
    onSettingRefused: function (why) {
      console.warn(why);
      refused = why;
      show();
    },
    // "Spronglehopper Shootz - volume 60%" for a moment, then the name alone.
    onTitle: function (title) {
      var dash = title.indexOf(' - ');
      note = dash < 0 ? '' : title.slice(dash + 3).replace(/^./, function (c) { return c.toUpperCase(); }) + '.';
      show();
    },
    toggleFullscreen: toggleFullscreen,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
  };

  // The first key press starts the sound (the program asks for the audio
  // output then); say whether it came.
  document.addEventListener('keydown', function first() {
    document.removeEventListener('keydown', first);
    setTimeout(function () {
      var audio = Module.shootzAudio;
      if (!audio) {
        say('No sound: the browser gives the page no audio output.');
        return;
      }
      if (audio.context.state === 'running') say('');
      else audio.context.addEventListener('statechange', function () {
        if (audio.context.state === 'running') say('');
      });
    }, 0);
  });

  document.getElementById('fullscreen').addEventListener('click', function (event) {
    event.currentTarget.blur();
    toggleFullscreen();
  });
  again.addEventListener('click', function () { location.reload(); });

  function text(pointer) { return Module.UTF8ToString(pointer); }

  // What the game is doing, for tests (null until the program is loaded).
  window.shootz = {
    state: function () { return ready ? JSON.parse(text(Module._shootz_state())) : null; },
    status: function () {
      if (!ready) return null;
      var status = JSON.parse(text(Module._shootz_status()));
      status.firstPictureMs = firstPictureMs;
      status.audioContext = Module.shootzAudio ? Module.shootzAudio.context.state : 'none';
      status.message = message.textContent;
      return status;
    },
    soundLog: function () { return ready ? text(Module._shootz_sound_log()) : null; },
    // The game state's digest and its parts' ({digest, parts: {settings, ...}}), as the runner's `digest`.
    digest: function () { return ready ? JSON.parse(text(Module._shootz_digest())) : null; },
    // Holds the game once that many main-loop passes are over (-1: go on).
    holdAtPass: function (passes) { Module._shootz_hold_at_pass(passes); },
    // Where the picture is shown, in CSS pixels of the page.
    box: function () {
      if (canvas.style.visibility !== 'visible') return null;
      var at = canvas.getBoundingClientRect();
      return {x: at.left, y: at.top, width: at.width, height: at.height};
    },
  };
})();
