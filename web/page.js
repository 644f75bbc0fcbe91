// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the game: fetches the data file (and a script or a demo)
// into the program's files, starts it, shows its pictures, plays its
// speaker, keeps the player's high-score table in the browser and, for
// scripted runs, puts every capture where a test can read it (#run-output).
//
// Page parameters, each file one of the page's own site (a relative path or
// a URL of the page's origin):
//   ?demo=NAME        play demos/NAME.demo
//   ?script=URL       run that script headless on the virtual clock, as fast
//                     as the browser allows (&max-frames=N, &mode=X)
//   ?headless&demo=N  replay a demo headless and say whether it kept sync
//   ?data=URL         another data file (default KARVOSEL.DAT beside the page)
//   ?record           record the game played into a demo (for tests)
//
// Every run of the program is a fresh instance of the compiled WebAssembly,
// with memory and files of its own: Play again and a demo chosen on the page
// start one without loading the page again.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get('script');
  // A shipped demo, by its plain name; any other is refused below. The
  // page's choice of demo replaces it.
  const demoParam = params.get('demo') || '';
  let demo = /^[\w-]+$/.test(demoParam) ? demoParam : null;
  const headless = scriptUrl !== null || params.has('headless');
  const dataUrl = params.get('data') ?? 'KARVOSEL.DAT';
  // The program runs in /run with its data file and its demo, as a native
  // run in its own directory would, and leaves its captures there; the
  // script waits in /in.
  const DIR = '/run';
  const DATA = DIR + '/KARVOSEL.DAT';
  const SCRIPT = '/in/script.txt';
  const demoFile = (name) => (name || 'none') + '.demo';
  const demoUrl = (name) => 'demos/' + encodeURIComponent(name) + '.demo';
  const SCORES_KEY = 'karvosel.highScores';
  // The run of the program now on the page (see startRun).
  let run = null;
  // The high-score table's bytes at the end of the data file: the
  // program's to say, once it has loaded.
  const tailBytes = () => run.module._karvosel_score_tail_bytes();

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const startButton = $('start');
  const againButton = $('again');
  const message = $('message');
  const printed = [];

  // Two programs of one game: the player's, which takes the run as the
  // page chose it, and the headless one, for a script or a demo's replay,
  // which takes the command line.
  const program = headless ? 'karvosel-headless' : 'karvosel';
  // The game's mode: one of its letters, never an option of the port.
  const mode = /^[a-z]$/.test(params.get('mode') || '') ? params.get('mode') : null;
  const recording = params.has('record');
  // The headless program's command line for a run of this demo (or none).
  function argsFor(demoName) {
    const args = mode ? [mode] : [];
    args.push('--data', 'KARVOSEL.DAT', '--headless');
    if (scriptUrl !== null) {
      args.push('--script', SCRIPT, '--tone-log', 'tones.log');
      if (params.get('max-frames')) args.push('--max-frames', params.get('max-frames'));
    }
    if (demoName) args.push('--playback', demoFile(demoName));
    else if (recording) args.push('--record', 'played.demo');
    return args;
  }
  // The player's program's run of this demo (or none): `page.run`.
  function runFor(demoName) {
    return { mode, playback: demoName ? demoFile(demoName) : null, record: !demoName && recording ? 'played.demo' : null };
  }

  // Port: the page takes its files only from its own site, as the DOS game
  // read its own from its directory: a link cannot hand it a data: or blob:
  // file, nor one of another site, whose script it would run or whose table
  // it would play. A file it refuses, or a script or demo it cannot fetch,
  // it names on the page in place of the game, which never starts.
  function shown(value) {
    return value.length > 60 ? value.slice(0, 60) + '\u2026' : value;
  }
  function notOwnFile(value) {
    if (value === '') return 'it names no file';
    let url = null;
    try {
      url = new URL(value, location.href);
    } catch (e) {}
    if (url && /^https?:$/.test(url.protocol) && url.origin === location.origin) return null;
    return 'the page reads files only from its own site, ' + location.origin;
  }
  function refusal() {
    for (const [name, value] of [['script', scriptUrl], ['data', dataUrl]]) {
      const why = value === null ? null : notOwnFile(value);
      if (why) return `Refused ?${name}=${shown(value)}: ${why}.`;
    }
    if (demoParam !== '' && demo === null) {
      return `Refused ?demo=${shown(demoParam)}: the page plays only its own demos, by name.`;
    }
    return null;
  }
  const refused = refusal();

  // Everything a run needs, fetched while the WebAssembly compiles.
  // In same-origin mode a redirect to another site fails as the fetch does.
  const ask = (url) => fetch(url, { mode: 'same-origin' });
  // The first run's files, asked for before the page lays itself out
  // (below), each taken once.
  const early = new Map();
  function askEarly(url) {
    const asked = ask(url);
    // Its failure is the run's to tell.
    asked.catch(() => {});
    early.set(url, asked);
  }
  async function fetchBytes(what, url) {
    try {
      const asked = early.get(url);
      early.delete(url);
      const response = await (asked ?? ask(url));
      if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
      return new Uint8Array(await response.arrayBuffer());
    } catch (e) {
      throw new Error(`Could not fetch ${what} ${shown(url)}: ${e.message}.`);
    }
  }
  // A data file that cannot be fetched is left missing: the game says so
  // itself, and the page says why after it. Each run fetches afresh, so
  // that Play again after a failed fetch tries again.
  function fetchFiles(r) {
    return Promise.all([
      fetchBytes('the data file', dataUrl).catch((e) => {
        r.dataFailure = e.message;
        return null;
      }),
      scriptUrl !== null ? fetchBytes('the script', scriptUrl) : null,
      r.demo ? fetchBytes('the demo', demoUrl(r.demo)) : null,
    ]).catch((e) => {
      stop(e.message);
      return null;
    });
  }
  // The WebAssembly, compiled once for every run.
  let compiled = null;
  function compile() {
    const url = program + '.wasm';
    compiled ??= WebAssembly.compileStreaming(ask(url)).catch(async () =>
      // A server that names it otherwise than application/wasm.
      WebAssembly.compile(await (await ask(url)).arrayBuffer()));
    return compiled;
  }
  // The program's JavaScript, loaded once, without holding the page up.
  let loaded = null;
  function loadProgram() {
    loaded ??= new Promise((ok) => {
      const script = document.createElement('script');
      script.src = program + '.js';
      script.addEventListener('load', ok);
      script.addEventListener('error', () => stop(`Could not load the game: ${script.src} did not load.`));
      document.body.append(script);
    });
    return loaded;
  }
  // Everything the first run needs is on its way before the page is laid
  // out, which takes a while on a page just opened.
  if (refused === null) {
    compile();
    loadProgram();
    askEarly(dataUrl);
    if (scriptUrl !== null) askEarly(scriptUrl);
    if (demo) askEarly(demoUrl(demo));
  }

  // Port: the high-score table, the last bytes of the data file, kept
  // whole in the browser's storage, since the page's files go with it; a
  // player's games only, and only once the game has changed it.
  function storedScores() {
    try {
      const text = localStorage.getItem(SCORES_KEY);
      if (!text) return null;
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      return bytes.length === tailBytes() ? bytes : null;
    } catch (e) {
      return null;
    }
  }
  function saveScores() {
    if (!run || !run.keep || !run.module.FS) return;
    let bytes;
    try {
      bytes = run.module.FS.readFile(DATA);
    } catch (e) {
      return;
    }
    const tail = tailBytes();
    if (bytes.length < tail) return;
    const text = base64(bytes.subarray(bytes.length - tail));
    if (text === run.savedScores) return;
    try {
      localStorage.setItem(SCORES_KEY, text);
      run.savedScores = text;
    } catch (e) {
      // Storage refused (private mode, full): the table lasts for this visit.
    }
  }

  // The picture (web/picture.js), laid out for the stage in the player's
  // choice of scaling.
  const picture = window.karvoselPicture(canvas, $('stage'), $('scaling'));

  // The speaker: one square wave at a time (the oscillator's own is
  // band-limited), each tone placed on the audio clock exactly as long as
  // the virtual clock had the gate open, with a half-millisecond ramp that
  // passes half height at each edge.
  const RAMP = 0.0005;
  const LEAD = 0.04;
  // A second after the last tone the audio clock rests, so that a silent
  // game (the title menu, a pause) keeps no sound running; the next tone
  // wakes it, LEAD after the moment it was asked for, as after any pause.
  // The clock runs again only some while after it is asked to; the tones
  // sounded until then are placed on it as it stood.
  const REST_MS = 1000;
  let audio = null, master = null, voice = null, anchor = null, resting = false, waking = null, restTimer = null;
  function volume() {
    return $('mute').checked ? 0 : (Number($('volume').value) / 100) * 0.3;
  }
  function wake() {
    clearTimeout(restTimer);
    restTimer = null;
    if (!resting) return;
    resting = false;
    // The audio clock stood still: the next tone takes the clocks anew.
    anchor = null;
    waking = audio.resume().catch(() => {}).finally(() => {
      waking = null;
    });
  }
  function rest() {
    clearTimeout(restTimer);
    restTimer = setTimeout(() => {
      if (voice || audio.state !== 'running') return;
      resting = true;
      audio.suspend();
    }, REST_MS);
  }
  function startAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      master = audio.createGain();
      master.gain.value = volume();
      master.connect(audio.destination);
    }
    // A new clock, or one the browser stood still, runs once asked to, as
    // after a rest.
    if (audio.state !== 'running' && !waking) resting = true;
    wake();
    rest();
  }
  // Virtual microseconds on the audio clock. A tone that would start in the
  // past (the game was frozen, or slow) or too far ahead (the clocks
  // drifted) takes the clocks as they are now; a tone's end keeps the
  // mapping of its start, so that it lasts exactly as long as it did on the
  // virtual clock.
  function audioTime(micros, starting) {
    const now = audio.currentTime;
    const mapped = anchor ? anchor.at + (micros - anchor.micros) / 1e6 : -1;
    if (starting && (mapped < now || mapped > now + 0.25)) anchor = { at: now + LEAD, micros: micros };
    return anchor.at + (micros - anchor.micros) / 1e6;
  }
  // What the speaker sounded, one entry a tone as the PC counts them (a
  // change of pitch with the gate open ends one and starts the next): the
  // divisor, the virtual start and end in microseconds and the moments on
  // the audio clock. For tests.
  function sounded(divisor, micros, at) {
    const tone = { divisor: divisor, start: micros, end: null, audioStart: at, audioEnd: null };
    page.sounded.push(tone);
    return tone;
  }
  function speaker(micros, divisor) {
    if (!audio || (audio.state !== 'running' && !resting && !waking)) return;
    if (divisor !== 0) wake();
    if (voice) {
      const end = audioTime(micros, false);
      voice.tone.end = micros;
      voice.tone.audioEnd = end;
      if (divisor === 0) {
        voice.gain.gain.setValueAtTime(1, end - RAMP / 2);
        voice.gain.gain.linearRampToValueAtTime(0, end + RAMP / 2);
        voice.osc.stop(end + RAMP);
        voice = null;
        rest();
      } else {
        voice.osc.frequency.setValueAtTime(1193182 / divisor, end);
        voice.tone = sounded(divisor, micros, end);
      }
      return;
    }
    if (divisor === 0) return;
    const at = audioTime(micros, true);
    const osc = audio.createOscillator();
    osc.type = 'square';
    osc.frequency.setValueAtTime(1193182 / divisor, at - RAMP);
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, at - RAMP / 2);
    gain.gain.linearRampToValueAtTime(1, at + RAMP / 2);
    osc.connect(gain).connect(master);
    osc.start(at - RAMP / 2);
    voice = { osc: osc, gain: gain, tone: sounded(divisor, micros, at) };
  }
  function setVolume() {
    window.karvoselSettings.set('karvosel.volume', $('volume').value);
    window.karvoselSettings.set('karvosel.mute', $('mute').checked ? '1' : '0');
    if (master) master.gain.setValueAtTime(volume(), audio.currentTime);
  }
  $('volume').value = window.karvoselSettings.get('karvosel.volume', '80');
  $('mute').checked = window.karvoselSettings.get('karvosel.mute', '0') === '1';
  $('volume').addEventListener('input', setVolume);
  $('mute').addEventListener('change', setVolume);

  // Whether the game may run: not while the tab is hidden, and once the
  // player has started, not while the page has lost the focus, the pointer
  // was given back or the page asks a question. 0 frozen, 1 running without
  // input (before the first click), 2 playing, 3 to end now.
  let started = false, paused = false, released = false;
  function state() {
    if (run && run.quitting) return 3;
    if (document.hidden || paused || released || $('reset-ask').open) return 0;
    if (!started) return 1;
    return document.hasFocus() ? 2 : 0;
  }
  function showStart() {
    const ending = message.hidden === false;
    startButton.hidden = ending || headless || state() >= 2;
    startButton.textContent = paused ? 'Paused: P, a click or a pad\'s Start goes on' : started ? 'Click to continue' : 'Click to play';
  }
  window.addEventListener('focus', showStart);
  window.addEventListener('blur', showStart);
  document.addEventListener('visibilitychange', showStart);
  // Port: p (lower case) and the Pause key freeze the game as in the window;
  // a capital P is still typed, and so is p while the game waits for keys
  // alone (the high-score entry, the win's last key). Taken before the
  // game's own key listener.
  window.addEventListener('keydown', (e) => {
    if (!started || headless || e.ctrlKey || e.altKey || e.metaKey || (e.key !== 'p' && e.key !== 'Pause')) return;
    if (e.key === 'p' && !paused && run && run.module._karvosel_waiting_for_keys()) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (e.repeat) return;
    paused = !paused;
    if (paused && document.pointerLockElement) document.exitPointerLock();
    if (!paused) lockPointer();
    showStart();
  }, true);
  // The pointer, for play; a browser that refuses it (too soon after the
  // player gave it back) leaves the hand free, and a click on the picture
  // asks again.
  function lockPointer() {
    // A finger steers without it (web/touch.js); a mouse's click on the
    // picture still asks.
    if (!canvas.requestPointerLock || window.karvoselTouch?.active) return;
    const asked = canvas.requestPointerLock();
    if (asked && asked.catch) asked.catch(() => {});
  }
  // The game's own first wait is for a click: the click that starts the
  // page is given to it (WebHost::beforeInput); one that goes on after a
  // pause is the page's alone.
  let clickOwed = false;
  function begin(owed) {
    started = true;
    paused = false;
    released = false;
    clickOwed ||= owed;
    startAudio();
    canvas.focus();
    lockPointer();
    showStart();
  }
  startButton.addEventListener('click', () => begin(!started));
  againButton.addEventListener('click', () => {
    startRun();
    begin(true);
  });
  // Port: Esc ended the DOS game wherever it was; the browser's own key for
  // giving back the pointer is Esc too. The pointer given back pauses the
  // game as losing the focus does, and the Esc that gave it back never
  // reaches the game (nor one pressed while the game stands still); with
  // the pointer free, Esc is the game's.
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || headless || (!document.pointerLockElement && state() !== 0)) return;
    e.stopImmediatePropagation();
    if (document.pointerLockElement) document.exitPointerLock();
  }, true);
  document.addEventListener('pointerlockchange', () => {
    if (document.pointerLockElement) released = false;
    else if (started && !paused && run && !run.ended && !headless) released = true;
    showStart();
  });
  // The wheel steers nothing in the game, and in play it must not move the
  // picture.
  window.addEventListener('wheel', (e) => {
    if (!headless && state() === 2) e.preventDefault();
  }, { passive: false });
  // The right button raises the shield, not a menu.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The picture and the controls go full screen together, so that the
  // button is there to come back.
  $('fullscreen').addEventListener('click', () => {
    const player = $('player');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (player.requestFullscreen) player.requestFullscreen();
  });
  // A demo chosen (or play) ends the run on the page and starts one of it;
  // the address names it, so that a reload shows the same.
  $('demo').value = demo || '';
  $('demo').addEventListener('change', () => {
    const name = $('demo').value;
    history.replaceState(null, '', name ? '?demo=' + encodeURIComponent(name) : location.pathname);
    endRun(() => {
      demo = name || null;
      startRun();
    });
  });
  // Forgetting the table ends a game in progress, so the page asks first.
  // The run on the page never saves its table again; the next one plays
  // the data file's own.
  $('reset-scores').addEventListener('click', () => {
    $('reset-ask').showModal();
    showStart();
  });
  $('reset-ask').addEventListener('close', showStart);
  $('reset-ask').addEventListener('submit', (e) => {
    if (e.submitter?.value !== 'reset') return;
    if (run) run.keep = false;
    localStorage.removeItem(SCORES_KEY);
    endRun(startRun);
  });

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function outputFiles() {
    const FS = run.module.FS;
    const files = {};
    for (const name of FS.readdir(DIR)) {
      if (name === '.' || name === '..') continue;
      const file = DIR + '/' + name;
      if (name === 'KARVOSEL.DAT' || name === demoFile(run.demo) || !FS.isFile(FS.stat(file).mode)) continue;
      files[name] = base64(FS.readFile(file));
    }
    return files;
  }

  const page = {
    // What the player's program plays this run (runFor).
    run: null,
    frame: -1,
    arrow: null,
    firstPicture: null,
    sounded: [],
    picture: picture,
    // A test's look at every picture as it is handed over.
    onPresent: null,
    present(pixels, rects, frame, arrow) {
      picture.put(pixels, rects);
      page.frame = frame;
      page.arrow = arrow;
      if (page.onPresent) page.onPresent();
    },
    speaker: speaker,
    // The audio clock's state: running, or suspended while it rests (tests).
    audioState: () => audio?.state ?? null,
    state: state,
    // A gamepad's Start (web/pad.js, the program): starts or goes on as the
    // button over the picture does, or pauses as P does.
    padStart() {
      if (!headless && (!run || !run.ended)) begin(!started);
    },
    padPause() {
      if (!started || paused) return;
      paused = true;
      if (document.pointerLockElement) document.exitPointerLock();
      showStart();
    },
    takeClick() {
      const owed = clickOwed;
      clickOwed = false;
      return owed ? 1 : 0;
    },
    // The program of the run on the page (for tests).
    get module() {
      return run && run.module;
    },
    encodePng(rgba) {
      try {
        const c = document.createElement('canvas');
        c.width = 320;
        c.height = 200;
        const x = c.getContext('2d');
        const picture = x.createImageData(320, 200);
        picture.data.set(rgba);
        x.putImageData(picture, 0, 0);
        const url = c.toDataURL('image/png');
        return Uint8Array.from(atob(url.slice(url.indexOf(',') + 1)), (ch) => ch.charCodeAt(0));
      } catch (e) {
        return null;
      }
    },
    ended(status) {
      saveScores();
      run.ended = true;
      if (run.then) return run.then();
      const text = printed.join('\n').trim() || 'The game has ended.';
      const why = run.dataFailure ? '\n' + run.dataFailure : '';
      let data = null;
      try {
        data = run.module.FS.readFile(DATA);
      } catch (e) {}
      const tail = tailBytes();
      const result = {
        status: status,
        printed: printed,
        files: outputFiles(),
        highScores: data && data.length >= tail ? base64(data.subarray(data.length - tail)) : null,
        frame: page.frame,
      };
      showEnd(text + why, result, !headless);
    },
  };

  picture.onDrawn = () => {
    if (page.firstPicture === null && page.frame >= 0) page.firstPicture = performance.now();
  };

  // The run's end: its text where the game's picture was, Play again if
  // `again`, and for tests what the run left (a status of null: the program
  // never started).
  function showEnd(text, result, again) {
    if (document.pointerLockElement) document.exitPointerLock();
    message.textContent = text;
    message.hidden = false;
    startButton.hidden = true;
    againButton.hidden = !again;
    const out = $('run-output');
    out.textContent = JSON.stringify(result);
    out.dataset.status = result.status === null ? 'none' : String(result.status);
  }
  function stop(text) {
    if (run) run.stopped = true;
    showEnd(text, { status: null, stopped: text, printed: [], files: {}, highScores: null, frame: -1 }, false);
  }

  // The game saves its table whenever it rewrites the data file; the page
  // keeps a copy in the browser's storage as soon as it changes.
  setInterval(saveScores, 500);
  // And at once when the player leaves or hides the page.
  window.addEventListener('pagehide', saveScores);
  document.addEventListener('visibilitychange', saveScores);

  // A run: a fresh program of the compiled WebAssembly with its own files.
  // Port: the DOS program ended and DOS came back; the page's runs follow
  // one another (Play again, a demo chosen, the scores reset) without the
  // page being loaded again. Only a game the player plays keeps its table in the player's storage.
  // A script or a demo plays the data file's own table, so that it runs the
  // same on every visit and for every visitor, and never writes the
  // player's.
  function startRun() {
    const r = { demo: demo, keep: !headless && demo === null, module: null, savedScores: null, dataFailure: null,
                ended: false, stopped: false, quitting: false, then: null };
    run = r;
    printed.length = 0;
    page.frame = -1;
    page.arrow = null;
    clickOwed = false;
    if (voice) voice.osc.stop();
    voice = null;
    anchor = null;
    picture.clear();
    message.hidden = true;
    againButton.hidden = true;
    const out = $('run-output');
    out.textContent = '';
    delete out.dataset.status;
    showStart();
    const fetched = fetchFiles(r);
    page.run = runFor(r.demo);
    r.module = {
      arguments: headless ? argsFor(r.demo) : [],
      page: page,
      print: (line) => printed.push(line),
      printErr: (line) => printed.push(line),
      onAbort: (what) => {
        r.ended = true;
        if (r.then) return r.then();
        message.textContent = 'The game stopped: ' + what;
        message.hidden = false;
        againButton.hidden = headless;
        showStart();
      },
      instantiateWasm: (imports, receive) => {
        compile().then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)))
          .catch((e) => stop(`Could not load the game: ${e.message}.`));
        return {};
      },
      preRun: [
        (M) => {
          const FS = M.FS;
          FS.mkdir(DIR);
          FS.mkdir('/in');
          FS.chdir(DIR);
          // Held until the files are in, and for good when the page has
          // refused one or could not fetch it.
          M.addRunDependency('page-files');
          fetched.then((got) => {
            if (!got) return;
            const [data, script, demoBytes] = got;
            if (data) {
              const scores = r.keep ? storedScores() : null;
              if (scores && data.length >= scores.length) data.set(scores, data.length - scores.length);
              FS.writeFile(DATA, data);
              const tail = tailBytes();
              r.savedScores = data.length >= tail ? base64(data.subarray(data.length - tail)) : null;
            }
            if (script) FS.writeFile(SCRIPT, script);
            if (demoBytes) FS.writeFile(DIR + '/' + demoFile(r.demo), demoBytes);
            M.removeRunDependency('page-files');
          });
        },
      ],
    };
    loadProgram().then(() => createKarvosel(r.module));
  }
  // Ends the run on the page as a closed window ends the game, then `then`.
  function endRun(then) {
    if (!run || run.ended || run.stopped) return then();
    run.then = then;
    run.quitting = true;
  }
  window.karvoselPage = page;
  showStart();
  if (refused !== null) {
    stop(refused);
  } else {
    startRun();
    // And kept for play without a network (offline.js).
    window.karvoselOffline?.();
  }
})();
