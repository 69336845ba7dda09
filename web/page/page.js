// SPDX-License-Identifier: BSD-3-Clause
// The plane workbench's web page: hands the plane's mouse clicks, the window's
// size and the tool bar's commands to the core (web/plane_page.cpp), and shows
// what the core asks for (web/page_surface.cpp). Built into vorlix.js after
// emscripten's own script, so Module, FS, HEAPU8 and ccall are in scope.
//
// Two URL parameters make runs reproducible: clock=YYYY-MM-DD HH:MM:SS.mmm
// freezes the clock (time stamps and the random picker), as vorlix-batch's
// --clock does, and plane=WxH fixes the plane's size, as its --size does.

(function () {
  'use strict';

  const COMMAND_LOAD = 32773;
  const COMMAND_SAVE = 32774;
  const MAX_PLANE_SIDE = 8192;
  const ICON_GLYPHS = ['\u00d7', '!', 'i'];

  const parameters = new URLSearchParams(window.location.search);
  const toolbar = document.getElementById('toolbar');
  const logPane = document.getElementById('log');
  const planeBox = document.getElementById('plane-box');
  const canvas = document.getElementById('plane');
  const context = canvas.getContext('2d', { alpha: false });
  const picker = document.getElementById('file-picker');
  const messageBox = document.getElementById('message');
  const aboutBox = document.getElementById('about-box');
  const classTwoButton = document.getElementById('class-two');
  const curveBox = document.getElementById('curve-box');
  const curvePlot = document.getElementById('curve-plot');
  const curveContext = curvePlot.getContext('2d', { alpha: false });

  let ready = false;
  let fixedSize = null;
  let windowSize = null;
  let planeWidth = -1;
  let planeHeight = -1;
  let documentTitle = 'Untitled';
  let shownLogLength = 0;
  let classTwoClicks = false;
  // The curve's iteration whose vote the plane shows during a drag, or -1.
  let scrubbed = -1;
  const messages = [];
  const buttonsByKey = new Map();

  // What the core calls (page_surface.cpp), and what tests read.
  const vorlixPage = {
    ready: false,
    // How many message boxes were shown, and loads done, for tests to wait on.
    messagesShown: 0,
    loadsDone: 0,
    // The plane grows to hold points near its edges; it scrolls in its box.
    growPlane(width, height) {
      planeWidth = width;
      planeHeight = height;
    },
    showMessage(text, icon) {
      messages.push({ text, icon });
      if (!messageBox.open) showNextMessage();
    },
    setTitle(title) {
      documentTitle = title;
      document.title = title + ' - Vorlix';
    },
    // The whole log text, newest entry first: the entries not yet shown are
    // its beginning. Each goes in as an element of its own, so that a screen
    // reader announces only the new one.
    showLog(wholeText) {
      const added = wholeText.slice(0, wholeText.length - shownLogLength);
      shownLogLength = wholeText.length;
      const entry = document.createElement('span');
      entry.textContent = added.replace(/\r\n/g, '\n');
      logPane.prepend(entry);
      logPane.scrollTop = 0;
    },
    // The log pane's text as the core holds it, "\r\n" line ends and all.
    logText() {
      return ccall('vorlix_log_text', 'string', [], []);
    },
    planeSize() {
      return { width: planeWidth, height: planeHeight };
    },
    messagesWaiting() {
      return messages.length;
    },
  };
  Module.vorlixPage = vorlixPage;
  window.vorlixPage = vorlixPage;

  function parsePlaneSize(text) {
    const match = /^(\d{1,4})x(\d{1,4})$/.exec(text);
    if (!match) return null;
    const width = Number(match[1]);
    const height = Number(match[2]);
    return width <= MAX_PLANE_SIDE && height <= MAX_PLANE_SIDE ? { width, height } : null;
  }

  function showNextMessage() {
    const { text, icon } = messages.shift();
    document.getElementById('message-text').textContent = text;
    const glyph = document.getElementById('message-icon');
    glyph.dataset.icon = String(icon);
    glyph.textContent = ICON_GLYPHS[icon] || '';
    messageBox.showModal();
    ++vorlixPage.messagesShown;
  }
  messageBox.addEventListener('close', () => {
    if (messages.length > 0) showNextMessage();
  });

  // Draws the rows of the core's picture that changed since the last paint,
  // pixel for pixel: one cell of the plane is one pixel of the canvas.
  function paintPlane() {
    if (!curveBox.hidden) paintCurve(scrubbed);
    if (!Module._vorlix_paint()) return;
    const width = Module._vorlix_picture_width();
    const height = Module._vorlix_picture_height();
    if (canvas.width !== width || canvas.height !== height) {
      // A new size: the picture's changed rows are all of them.
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    }
    if (width > 0 && height > 0) {
      const first = Module._vorlix_changed_first();
      const last = Module._vorlix_changed_last();
      const pixels = new Uint8ClampedArray(
        HEAPU8.buffer, Module._vorlix_picture_pixels(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, last - first);
    }
    const training = Module._vorlix_training_count();
    const test = Module._vorlix_test_count();
    canvas.setAttribute('aria-label',
      `The plane, ${width} by ${height} pixels, with ${training} training and ${test} test points. ` +
      'A left click adds a class 1 point, a right click or a click with Shift a class 2 point; ' +
      'the arrow keys move the cursor, Enter puts a class 1 point there and Space a class 2 point.');
  }

  // The core's picture of the boosting curve, one pixel a canvas pixel.
  function paintCurve(marked) {
    Module._vorlix_paint_curve(marked);
    const width = Module._vorlix_curve_width();
    const height = Module._vorlix_curve_height();
    const pixels = new Uint8ClampedArray(
      HEAPU8.buffer, Module._vorlix_curve_pixels(), width * height * 4);
    curveContext.putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  // Ends the handling of an input: the plane painted, and the time from the
  // input to the painted canvas kept for the page's benchmark.
  function finishInput(event) {
    paintPlane();
    if (event && event.timeStamp > 0) {
      performance.measure('vorlix input', { start: event.timeStamp, end: performance.now() });
    }
  }

  function resizePlane(width, height) {
    if (width === planeWidth && height === planeHeight) return;
    planeWidth = width;
    planeHeight = height;
    Module._vorlix_resize(width, height);
    paintPlane();
  }

  // The plane takes the whole of its box, in whole CSS pixels. The box's
  // border box is watched: scroll bars of a grown plane do not shrink it.
  new ResizeObserver((entries) => {
    const size = entries[entries.length - 1].borderBoxSize[0];
    windowSize = { width: Math.floor(size.inlineSize), height: Math.floor(size.blockSize) };
    if (ready && !fixedSize) resizePlane(windowSize.width, windowSize.height);
  }).observe(planeBox, { box: 'border-box' });

  // The keyboard's way to place points: a cursor that the arrow keys move, one
  // pixel a press or ten with Shift, while the plane has the focus.
  const cursorMark = document.getElementById('cursor');
  // It starts in the middle of the plane, until a click or a key moves it.
  const cursor = { x: 0, y: 0, shown: false, placed: false };
  const CURSOR_STEPS = {
    ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1],
  };

  function showCursor() {
    if (!cursor.placed) {
      cursor.x = Math.floor(planeWidth / 2);
      cursor.y = Math.floor(planeHeight / 2);
    }
    cursor.x = Math.min(Math.max(cursor.x, 0), Math.max(planeWidth - 1, 0));
    cursor.y = Math.min(Math.max(cursor.y, 0), Math.max(planeHeight - 1, 0));
    cursorMark.style.left = cursor.x + 'px';
    cursorMark.style.top = cursor.y + 'px';
    cursorMark.hidden = !cursor.shown || document.activeElement !== canvas;
    if (!cursorMark.hidden) cursorMark.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
  // Shown when the keyboard brought the focus or moves the cursor, not
  // after a click.
  canvas.addEventListener('focus', () => {
    cursor.shown = canvas.matches(':focus-visible');
    showCursor();
  });
  canvas.addEventListener('blur', () => { cursorMark.hidden = true; });
  canvas.addEventListener('keydown', (event) => {
    if (!ready || event.ctrlKey || event.metaKey || event.altKey) return;
    const step = CURSOR_STEPS[event.key];
    if (step) {
      const length = event.shiftKey ? 10 : 1;
      if (!cursor.placed) showCursor();
      cursor.placed = true;
      cursor.x += step[0] * length;
      cursor.y += step[1] * length;
      cursor.shown = true;
      showCursor();
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (!cursor.placed) showCursor();
      const type = event.key === ' ' || classTwoClicks ? 2 : 1;
      Module._vorlix_button_up(type, cursor.x, cursor.y);
      finishInput(event);
    } else {
      return;
    }
    event.preventDefault();
  });

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // A point goes where the button is released, as in the window program.
  canvas.addEventListener('pointerup', (event) => {
    if (!ready || (event.button !== 0 && event.button !== 2)) return;
    const modified = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    const type = event.button === 2 || modified || classTwoClicks ? 2 : 1;
    cursor.x = Math.floor(event.offsetX);
    cursor.y = Math.floor(event.offsetY);
    cursor.placed = true;
    cursor.shown = false;
    Module._vorlix_button_up(type, cursor.x, cursor.y);
    finishInput(event);
    showCursor();
  });

  function runCommand(command, event) {
    Module._vorlix_command(command);
    finishInput(event);
  }

  function setFileName(path) {
    ccall('vorlix_set_file_name', null, ['string'], [path]);
  }

  function fileExists(path) {
    return FS.analyzePath(path).exists;
  }

  // A name the memory file system can hold: no folders, never "." or "..".
  function plainFileName(name) {
    const plain = String(name).replace(/[/\\\0]/g, '_');
    return plain === '' || plain === '.' || plain === '..' ? 'training set.vxt' : plain;
  }

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Load: the file the user picks, or drops on the plane, is put into the
  // memory file system, and the core's load command reads it from there.
  async function loadFile(file, event) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      vorlixPage.showMessage('The file ' + file.name + ' could not be read.', 0);
      return;
    }
    // The load runs in the folder of the picked file, so that the core's
    // messages name the file as the user knows it, without a folder.
    const name = plainFileName(file.name);
    FS.chdir('/picked');
    FS.writeFile(name, bytes);
    setFileName(name);
    runCommand(COMMAND_LOAD, event);
    setFileName('');
    FS.unlink(name);
    FS.chdir('/vorlix');
    ++vorlixPage.loadsDone;
  }
  picker.addEventListener('change', (event) => {
    if (picker.files.length > 0) loadFile(picker.files[0], event);
  });
  planeBox.addEventListener('dragover', (event) => {
    if (!ready || !event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  planeBox.addEventListener('drop', (event) => {
    event.preventDefault();
    if (ready && !messageBox.open && event.dataTransfer.files.length > 0) {
      loadFile(event.dataTransfer.files[0], event);
    }
  });

  // Save: the core writes the file into the memory file system, from where
  // it goes to the browser's downloads; a failed save leaves no file.
  function save(event) {
    // A set imported from a table is saved as a training set, not as a table.
    const name = documentTitle === 'Untitled'
      ? 'Untitled.vxt' : documentTitle.replace(/\.(csv|arff)$/i, '.vxt');
    const path = '/saved/' + plainFileName(name);
    if (fileExists(path)) FS.unlink(path);
    setFileName(path);
    runCommand(COMMAND_SAVE, event);
    setFileName('');
    if (fileExists(path)) {
      download(FS.readFile(path), name);
      FS.unlink(path);
    }
  }

  function downloadRunLog() {
    if (!fileExists('data/log.txt')) {
      vorlixPage.showMessage('The run log is empty: no classifier has run yet.', 2);
      return;
    }
    download(FS.readFile('data/log.txt'), 'log.txt');
  }

  // The newest report: their names end in the run's time stamp.
  function downloadBoostingReport() {
    const reports = FS.readdir('data').filter((name) => /^logVorlix_.*\.txt$/.test(name)).sort();
    if (reports.length === 0) {
      vorlixPage.showMessage('There is no boosting report yet: run boosting first.', 2);
      return;
    }
    const name = reports[reports.length - 1];
    download(FS.readFile('data/' + name), name);
  }

  function toggleClassTwoClicks() {
    classTwoClicks = !classTwoClicks;
    classTwoButton.setAttribute('aria-pressed', String(classTwoClicks));
  }

  function toggleSideBySide(event) {
    const button = document.getElementById('side-by-side');
    const shown = button.getAttribute('aria-pressed') !== 'true';
    button.setAttribute('aria-pressed', String(shown));
    Module._vorlix_set_side_by_side(shown ? 1 : 0);
    finishInput(event);
  }

  // The classifier table's rows, as the binding lists them.
  let classifierRows = [];
  const rowOfWord = (word) => classifierRows.findIndex((row) => row.word === word);

  function runClassifier(row, event) {
    Module._vorlix_run_classifier(row);
    finishInput(event);
  }

  // The rows on request: a button each and a slider per parameter, which
  // reruns the row that made the last run (and draws the panels anew).
  function showRowsOnRequest() {
    const text = ccall('vorlix_classifier_rows', 'string', [], []);
    classifierRows = text.replace(/\n$/, '').split('\n').map((line) => {
      const [word, image, title, tip, prompt, onRequest] = line.split('\t');
      return { word, image, title, tip, prompt, onRequest: onRequest === '1' };
    });
    const buttons = document.getElementById('row-buttons');
    const pane = document.getElementById('parameters');
    // Their keys are the digits after the class-two clicks' 2.
    let nextKey = 3;
    classifierRows.forEach((row, index) => {
      if (!row.onRequest) return;
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'row-' + row.word;
      const key = nextKey <= 9 ? String(nextKey++) : '';
      button.title = row.tip + (key ? ' (' + key + ')' : '');
      if (key) {
        button.dataset.key = key;
        button.setAttribute('aria-keyshortcuts', key);
        buttonsByKey.set(key, button);
      }
      button.setAttribute('aria-label', row.title);
      const letter = document.createElement('span');
      letter.className = 'letter';
      letter.setAttribute('aria-hidden', 'true');
      letter.textContent = row.image;
      const words = document.createElement('span');
      words.className = 'words';
      words.setAttribute('aria-hidden', 'true');
      words.textContent = row.title;
      button.append(letter, words);
      button.addEventListener('click', (event) => { if (ready) runClassifier(index, event); });
      buttons.append(button);
      const parameters = ccall('vorlix_classifier_parameters', 'string', ['number'], [index]);
      parameters.replace(/\n$/, '').split('\n').filter((line) => line).forEach((line, at) => {
        const [key, value, least, most] = line.split('\t');
        const label = document.createElement('label');
        const slider = document.createElement('input');
        slider.type = 'range';
        slider.id = 'parameter-' + row.word + '-' + key;
        slider.min = least;
        slider.max = most;
        slider.value = value;
        const shown = document.createElement('output');
        shown.textContent = value;
        slider.addEventListener('input', (event) => {
          if (!ready) return;
          const held = Module._vorlix_set_parameter(index, at, Number(slider.value));
          shown.textContent = String(held);
          finishInput(event);
        });
        label.append(row.word + '.' + key + ' ', slider, shown);
        pane.append(label);
      });
    });
  }

  function toggleRowsOnRequest(event) {
    const button = document.getElementById('rows-on-request');
    const on = button.getAttribute('aria-pressed') !== 'true';
    button.setAttribute('aria-pressed', String(on));
    document.getElementById('row-buttons').hidden = !on;
    document.getElementById('parameters').hidden = !on;
    Module._vorlix_set_rows_on_request(on ? 1 : 0);
    finishInput(event);
  }

  function toggleShading(event) {
    const button = document.getElementById('shading');
    const on = button.getAttribute('aria-pressed') !== 'true';
    button.setAttribute('aria-pressed', String(on));
    Module._vorlix_set_shading(on ? 1 : 0);
    finishInput(event);
  }

  function toggleCurve() {
    const button = document.getElementById('curve');
    const shown = curveBox.hidden;
    button.setAttribute('aria-pressed', String(shown));
    curveBox.hidden = !shown;
    if (shown) paintCurve(-1);
  }

  // Dragging along the curve shows the vote after the iteration under the
  // pointer on the plane, until the pointer is released.
  curvePlot.addEventListener('pointerdown', (event) => {
    if (!ready || event.button !== 0) return;
    curvePlot.setPointerCapture(event.pointerId);
    scrubTo(event);
  });
  curvePlot.addEventListener('pointermove', (event) => {
    if (curvePlot.hasPointerCapture(event.pointerId)) scrubTo(event);
  });
  const endScrub = (event) => {
    if (!curvePlot.hasPointerCapture(event.pointerId)) return;
    curvePlot.releasePointerCapture(event.pointerId);
    Module._vorlix_end_scrub();
    scrubbed = -1;
    finishInput(event);
  };
  curvePlot.addEventListener('pointerup', endScrub);
  curvePlot.addEventListener('pointercancel', endScrub);
  function scrubTo(event) {
    const iteration = Module._vorlix_scrub(Math.floor(event.offsetX));
    if (iteration < 0 || iteration === scrubbed) return;
    scrubbed = iteration;
    finishInput(event);
  }

  const actions = {
    load: () => {
      picker.value = '';
      picker.click();
    },
    save: (event) => save(event),
    undo: (event) => {
      Module._vorlix_undo_point();
      finishInput(event);
    },
    'class-two': toggleClassTwoClicks,
    'side-by-side': toggleSideBySide,
    'rows-on-request': toggleRowsOnRequest,
    shading: toggleShading,
    curve: toggleCurve,
    'run-log': downloadRunLog,
    report: downloadBoostingReport,
    about: () => aboutBox.showModal(),
  };

  for (const button of toolbar.querySelectorAll('button')) {
    buttonsByKey.set(button.dataset.key, button);
    button.addEventListener('click', (event) => {
      if (!ready) return;
      const action = actions[button.id];
      if (action) {
        action(event);
      } else if (button.dataset.classifier) {
        runClassifier(rowOfWord(button.dataset.classifier), event);
      } else {
        runCommand(Number(button.dataset.command), event);
      }
    });
  }

  // The tool bar's letters, wherever the focus is, unless a box is open; and
  // Ctrl+Z (Cmd+Z) as in the window program.
  document.addEventListener('keydown', (event) => {
    if (!ready || event.altKey || event.repeat || messageBox.open || aboutBox.open) return;
    const key = event.key.length === 1 ? event.key.toUpperCase() : '';
    if (event.ctrlKey || event.metaKey) {
      if (key !== 'Z' || event.shiftKey) return;
    }
    const button = buttonsByKey.get(key);
    if (!button || button.closest('[hidden]')) return;
    event.preventDefault();
    button.click();
  });

  Module.onAbort = () => {
    ready = false;
    logPane.textContent = 'The plane stopped: load the page again to go on.';
  };
  // A page opened from a file may not fetch its vorlix.wasm.
  if (window.location.protocol === 'file:') {
    logPane.textContent = 'The plane cannot start from a file: serve this folder with a web ' +
      'server (python3 -m http.server, for one) and open its address.';
  }

  Module.onRuntimeInitialized = () => {
    FS.mkdir('/vorlix');
    FS.mkdir('/vorlix/data');
    FS.mkdir('/picked');
    FS.mkdir('/saved');
    FS.chdir('/vorlix');
    const clockText = parameters.get('clock') || '';
    if (!ccall('vorlix_start', 'number', ['string'], [clockText])) {
      Module._vorlix_start(0);
      vorlixPage.showMessage('The clock "' + clockText +
        '" is not a time of the form YYYY-MM-DD HH:MM:SS.mmm: the browser\'s clock is used.', 1);
    }
    if (parameters.has('plane')) {
      fixedSize = parsePlaneSize(parameters.get('plane'));
      if (!fixedSize) {
        vorlixPage.showMessage('The plane size "' + parameters.get('plane') +
          '" is not of the form WIDTHxHEIGHT, each 0 to 8192: the plane fills the window.', 1);
      }
    }
    ready = true;
    const size = fixedSize || windowSize || { width: 0, height: 0 };
    resizePlane(size.width, size.height);
    showRowsOnRequest();
    for (const button of toolbar.querySelectorAll('button')) button.disabled = false;
    vorlixPage.ready = true;
    performance.mark('vorlix ready');
  };
})();
