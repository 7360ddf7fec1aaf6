// The page around the game: hands the address's settings to the program,
// shows what becomes of the sound and of the game, switches fullscreen,
// keeps the last game as a replay and plays one given to it, and lets a
// test look in through window.shootz.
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
  var download = document.getElementById('download');
  // The last game played, kept in the page's storage; a replay dropped on
  // the page, for the page loaded again to play.
  var LastGameKey = 'spronglehopper-last-game';
  var DroppedKey = 'spronglehopper-dropped-replay';
  var LargestReplayBytes = 32 << 20;
  var storageRefused = false;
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
      say(Module.shootzReplay ? 'The replay has ended.' : 'The game has ended.');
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
    onReplayKept: function (text) {
      try {
        localStorage.setItem(LastGameKey, text);
      } catch (error) {
        if (!storageRefused) console.warn('The last game cannot be kept in the page\'s storage: ' + error);
        storageRefused = true;
      }
      offerDownload(text);
    },
    onReplayOver: function () {
      say('The replay is over: the game went on from here when it was recorded.');
      again.hidden = false;
    },
    onReplayFailed: function (why) {
      console.error(why);
      say(why);
      again.hidden = false;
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

  // The download of the last game, as a file of its own.
  function offerDownload(replay) {
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob([replay], {type: 'text/plain'}));
    download.hidden = false;
  }
  try {
    var kept = localStorage.getItem(LastGameKey);
    if (kept) offerDownload(kept);
  } catch (error) {}

  // A replay file dropped on the page plays in the page loaded again.
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dropping');
    var file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file) return;
    if (file.size > LargestReplayBytes) {
      say(file.name + ' is larger than 32 MiB: no replay of this game.');
      return;
    }
    file.text().then(function (replay) {
      sessionStorage.setItem(DroppedKey, JSON.stringify({name: file.name, text: replay}));
      location.href = location.pathname + '?dropped';
    }).catch(function (error) { say(file.name + ' cannot be read: ' + error); });
  });

  // The program starts once the replay to play, if any, is at hand.
  function startGame(replay) {
    if (replay) {
      Module.shootzReplay = replay;
      say('A replay of ' + replay.name + ': a key starts its sound; Tab held runs it fast, with Shift faster; ' +
          'Space pauses; Esc ends.');
    }
    var script = document.createElement('script');
    script.src = 'shootz.js';
    script.async = true;
    document.body.appendChild(script);
  }
  if (params.has('dropped')) {
    var dropped = null;
    try {
      dropped = JSON.parse(sessionStorage.getItem(DroppedKey));
    } catch (error) {}
    if (dropped) startGame(dropped);
    else say('No replay was dropped on this page: drop one again.');
  } else if (params.has('replay')) {
    var address = params.get('replay');
    fetch(address).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then(function (replay) {
      startGame({name: address, text: replay});
    }).catch(function (error) {
      say('The replay ' + address + ' cannot be loaded (' + error.message + ').');
      console.error('The replay ' + address + ' cannot be loaded (' + error.message + ')');
    });
  } else {
    startGame(null);
  }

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
    // The last game's replay, as the page keeps it (null before its first round).
    lastGame: function () {
      try {
        return localStorage.getItem(LastGameKey);
      } catch (error) {
        return null;
      }
    },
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
