// SPDX-License-Identifier: BSD-3-Clause
// The survey workbench's Data dialog on a web page. The dialog's core runs in
// a Web Worker (zentrel-worker.js); this script is its window: the query
// grid, the output field, the buttons, the records list and the views.
//
// A URL parameter makes runs reproducible: clock=YYYY-MM-DD HH:MM:SS.mmm
// freezes the clock (the random picker reads it), as zentrel-batch's
// --clock does.
(() => {
  'use strict';

  const COMMAND_CLASSIFY = 1;
  const COMMAND_MAKE_TEST_DATA = 2;
  const COMMAND_TEST_ERROR = 3;
  const COMMAND_TRAINING_ERROR = 4;
  const COMMAND_COMPARE = 5;
  const ROW_HEIGHT = 20;

  const parameters = new URLSearchParams(window.location.search);
  const clockText = parameters.get('clock') || '';
  const element = (id) => document.getElementById(id);
  const output = element('output');
  const records = element('records');
  const recordsBody = element('records-body');
  const queryBody = element('query-grid').tBodies[0];
  const progressBar = element('progress');
  const messageBox = element('message');
  const commandButtons = ['classify', 'make-test-data', 'test-error', 'training-error',
    'tree-view', 'confusion', 'compare', 'load', 'download-data', 'download-predictions',
    'cv-start'].map(element);
  const stopButtons = ['stop', 'cv-stop'].map(element);
  const enableStop = (enabled) => {
    for (const button of stopButtons) button.disabled = !enabled;
  };

  // The worker, the requests it has not answered yet, and every request
  // that changed the survey, which a new worker runs again after a stop.
  let worker = null;
  let nextId = 1;
  const waiting = new Map();
  const history = [];
  let readings = [];
  let run = null;
  let busy = false;
  let survey = null;
  let folder = '/sample';
  let outputText = '';
  let shownFlags = new Uint8Array(0);
  let neighbourRow = -1;
  let currentRecord = 0;
  let currentQueryRow = 0;

  const zentrelPage = {
    ready: false,
    busy: () => busy || messageBox.open,
    outputText: () => outputText,
    recordsInDocument: () => recordsBody.children.length,
    lastDownloads: [],
  };
  window.zentrelPage = zentrelPage;

  function startWorker() {
    worker = new Worker('zentrel-worker.js');
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.kind === 'progress') {
        progressBar.value = message.permille >= 0 ? message.permille
          : Math.round(message.searchDone * 1000 / Math.max(message.searchTotal, 1));
        element('cv-progress').value = progressBar.value;
      } else if (message.kind === 'clock') {
        readings.push(message.values);
      } else if (message.kind === 'answer' && waiting.has(message.id)) {
        const resolve = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.failure) console.error('zentrel-worker: ' + message.failure);
        resolve(message);
      } else if (message.kind === 'aborted') {
        output.textContent = 'The dialog stopped: load the page again to go on.';
      }
    };
  }

  function post(request) {
    const id = nextId++;
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      worker.postMessage(Object.assign({id: id}, request));
    });
  }

  // A request that changes the survey: kept for a later stop.
  function change(request) {
    history.push(request);
    return post(request);
  }

  // A run the user may stop: Esc or Stop ends the worker, and a new one runs
  // every earlier request again, this one with the stop asked at its start.
  // A run that changes nothing of the survey (a cross-validation) is not
  // kept among them.
  function stoppable(request, changesSurvey = true) {
    const readingsBefore = readings.length;
    return new Promise((resolve) => {
      run = {request: request, readingsBefore: readingsBefore, resolve: resolve,
             changesSurvey: changesSurvey};
      enableStop(true);
      (changesSurvey ? change(request) : post(request))
        .then((answer) => runGate.then(() => answer)).then((answer) => {
          if (run && run.request === request) {
            run = null;
            enableStop(false);
            resolve(answer);
          }
        });
    });
  }

  // The browser tests hold a run's answer, so that the run is still going
  // on for the page when they stop it.
  let runGate = Promise.resolve();
  zentrelPage.holdRuns = () => {
    let release = null;
    runGate = new Promise((resolve) => { release = resolve; });
    zentrelPage.releaseRuns = () => {
      runGate = Promise.resolve();
      release();
    };
  };

  function stopRun() {
    if (!run) return;
    const stopped = run;
    run = null;
    enableStop(false);
    worker.terminate();
    waiting.clear();
    readings = readings.slice(0, stopped.readingsBefore);
    startWorker();
    if (stopped.changesSurvey) history.pop();
    const replayed = history.map((request) =>
      request.op === 'start' ? Object.assign({}, request, {readings: readings.slice()}) : request);
    for (const request of replayed) post(request);
    const again = Object.assign({}, stopped.request, {stopped: true});
    if (stopped.changesSurvey) history.push(again);
    post(again).then(stopped.resolve);
  }

  // Message boxes, one after the other, as the window shows them.
  function showBox(text) {
    return new Promise((resolve) => {
      element('message-text').textContent = text;
      messageBox.addEventListener('close', () => resolve(), {once: true});
      messageBox.showModal();
    });
  }
  async function showBoxes(boxes) {
    for (const box of boxes || []) await showBox(box.text);
  }

  function applyState(state) {
    if (!state) return;
    outputText = state.output;
    output.textContent = state.output.replace(/\r\n/g, '\n');
    element('counter').textContent = state.counter;
    element('percent').value = state.percent;
    shownFlags = new Uint8Array(state.flags);
    neighbourRow = state.neighbour;
    const radio = document.querySelector('#classifiers input[value="' + state.classifier + '"]');
    if (radio) radio.checked = true;
    showParameters(state.classifier);
    if (neighbourRow >= 0) {
      currentRecord = neighbourRow;
      scrollRecordIntoView(neighbourRow);
    }
    paintRecords();
  }

  // A number field per parameter of the chosen row, as the window's boxes.
  let parametersShown = -1;
  function showParameters(kind) {
    if (!survey || kind === parametersShown) return;
    parametersShown = kind;
    const pane = element('parameters');
    pane.textContent = '';
    (survey.parameters[kind] || []).forEach((parameter, index) => {
      const label = document.createElement('label');
      const field = document.createElement('input');
      field.type = 'number';
      field.id = 'parameter-' + parameter.key;
      field.min = parameter.least;
      field.max = parameter.most;
      field.step = 1;
      field.value = parameter.value;
      field.title = parameter.meaning;
      field.tabIndex = 10;
      field.addEventListener('change', () => {
        const value = Math.trunc(Number(field.value));
        if (!Number.isFinite(value)) {
          field.value = parameter.value;
          return;
        }
        change({op: 'parameter', kind: kind, index: index, value: value}).then((answer) => {
          survey.parameters[kind] = answer.parameters;
          parameter.value = answer.parameters[index].value;
          field.value = parameter.value;
        });
      });
      label.append(parameter.key + ' ', field);
      pane.appendChild(label);
    });
  }

  // The query grid, the classifiers and the records list of a survey opened.
  function showSurvey(opened, openedFolder) {
    survey = opened;
    folder = openedFolder;
    queryBody.textContent = '';
    opened.questions.forEach((question, row) => {
      const line = queryBody.insertRow();
      const head = document.createElement('th');
      head.scope = 'row';
      head.id = 'question-' + row;
      head.textContent = question;
      line.appendChild(head);
      const select = document.createElement('select');
      select.id = 'answer-' + row;
      select.dataset.row = row;
      select.setAttribute('aria-labelledby', head.id);
      select.tabIndex = row === currentQueryRow ? 4 : -1;
      for (const choice of opened.choices[row]) select.add(new Option(choice, choice));
      line.insertCell().appendChild(select);
    });
    currentQueryRow = 0;
    markQueryRow(0, false);
    parametersShown = -1;
    showParameters(0);
    const classifiers = element('classifiers');
    for (const old of classifiers.querySelectorAll('label')) old.remove();
    opened.classifiers.forEach((name, kind) => {
      // The baseline is a row of the table without a radio button.
      if (!opened.radios[kind]) return;
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'classifier';
      radio.value = kind;
      radio.id = 'classifier-' + kind;
      radio.tabIndex = 10;
      radio.checked = kind === 0;
      label.append(radio, ' ' + name);
      classifiers.appendChild(label);
    });
    const head = element('records-head');
    head.textContent = '';
    head.appendChild(document.createElement('span'));
    for (const question of opened.questions) {
      const cell = document.createElement('span');
      cell.textContent = question;
      cell.title = question;
      cell.setAttribute('role', 'columnheader');
      head.appendChild(cell);
    }
    rowPool.length = 0;
    recordsBody.textContent = '';
    records.setAttribute('aria-rowcount', opened.count);
    recordsBody.style.height = opened.count * ROW_HEIGHT + 'px';
    recordsBody.style.position = 'relative';
    currentRecord = 0;
    records.scrollTop = 0;
  }

  // The records list draws the rows in view alone: a million records take
  // the same few dozen rows in the document, which scrolling fills anew.
  const rowPool = [];
  function recordRow() {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.tabIndex = -1;
    line.appendChild(box);
    for (let column = 0; column < survey.questions.length; ++column) {
      line.appendChild(document.createElement('span'));
    }
    return line;
  }
  function paintRecords() {
    if (!survey) return;
    const top = Math.max(0, records.scrollTop - element('records-head').offsetHeight);
    const first = Math.max(0, Math.floor(top / ROW_HEIGHT) - 2);
    const last = Math.min(survey.count, first + Math.ceil(records.clientHeight / ROW_HEIGHT) + 4);
    while (rowPool.length < last - first) rowPool.push(recordRow());
    for (let row = first; row < last; ++row) {
      const line = rowPool[row - first];
      line.className = 'record' + (row === neighbourRow ? ' neighbour' : '') +
        (row === currentRecord ? ' current' : '');
      line.setAttribute('aria-rowindex', row + 1);
      line.style.top = row * ROW_HEIGHT + 'px';
      const box = line.firstChild;
      box.checked = shownFlags[row] !== 0;
      box.dataset.row = row;
      box.setAttribute('aria-label', 'Record ' + (row + 1) + ' is a training record');
      const base = row * survey.recordSize;
      let cell = box.nextSibling;
      for (let column = 0; column < survey.questions.length; ++column, cell = cell.nextSibling) {
        const text = survey.labels[column][survey.codes[base + column]];
        if (cell.textContent !== text) cell.textContent = text;
      }
      if (line.parentNode !== recordsBody) recordsBody.appendChild(line);
    }
    for (let extra = last - first; extra < rowPool.length; ++extra) rowPool[extra].remove();
  }

  function scrollRecordIntoView(row) {
    const head = element('records-head').offsetHeight;
    const top = row * ROW_HEIGHT;
    if (top < records.scrollTop) records.scrollTop = top;
    if (top + ROW_HEIGHT + head > records.scrollTop + records.clientHeight) {
      records.scrollTop = top + ROW_HEIGHT + head - records.clientHeight;
    }
  }

  records.addEventListener('scroll', paintRecords);
  window.addEventListener('resize', paintRecords);
  // A box ticked by hand changes nothing in the table, as in the window.
  recordsBody.addEventListener('change', (event) => {
    const row = Number(event.target.dataset.row);
    shownFlags[row] = event.target.checked ? 1 : 0;
    currentRecord = row;
  });
  records.addEventListener('keydown', (event) => {
    if (!survey || survey.count === 0) return;
    const page = Math.max(1, Math.floor(records.clientHeight / ROW_HEIGHT) - 2);
    const moves = {ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page,
                   Home: -survey.count, End: survey.count};
    if (event.key in moves) {
      currentRecord = Math.min(survey.count - 1, Math.max(0, currentRecord + moves[event.key]));
      scrollRecordIntoView(currentRecord);
    } else if (event.key === ' ') {
      shownFlags[currentRecord] = shownFlags[currentRecord] ? 0 : 1;
    } else {
      return;
    }
    event.preventDefault();
    paintRecords();
  });

  // The query grid is one stop: the arrows go from row to row, F4,
  // Alt+Down, Enter or Space open the row's drop-down.
  function markQueryRow(row, focus) {
    const selects = queryBody.querySelectorAll('select');
    if (selects.length === 0) return;
    currentQueryRow = Math.min(selects.length - 1, Math.max(0, row));
    selects.forEach((select, index) => {
      select.tabIndex = index === currentQueryRow ? 4 : -1;
      select.closest('tr').classList.toggle('current', index === currentQueryRow);
    });
    if (focus) selects[currentQueryRow].focus();
  }
  queryBody.addEventListener('keydown', (event) => {
    const select = event.target;
    if (select.tagName !== 'SELECT') return;
    const row = Number(select.dataset.row);
    if ((event.key === 'ArrowDown' && !event.altKey) || event.key === 'ArrowUp') {
      event.preventDefault();
      markQueryRow(row + (event.key === 'ArrowDown' ? 1 : -1), true);
    } else if (event.key === 'F4' || event.key === 'Enter' || event.key === ' ' ||
               (event.key === 'ArrowDown' && event.altKey)) {
      event.preventDefault();
      try {
        select.showPicker();
      } catch (error) {
        // A browser without showPicker opens it on its own keys.
      }
    }
  });
  queryBody.addEventListener('focusin', (event) => {
    if (event.target.tagName === 'SELECT') markQueryRow(Number(event.target.dataset.row), false);
  });
  queryBody.addEventListener('change', (event) => {
    const select = event.target;
    change({op: 'answer', row: Number(select.dataset.row), text: select.value});
  });
  element('classifiers').addEventListener('change', (event) => {
    change({op: 'classifier', kind: Number(event.target.value)}).then((answer) =>
      applyState(answer.state));
  });

  // Every command waits for the one before; a box shown holds the next.
  async function command(work) {
    if (busy || !zentrelPage.ready) return;
    busy = true;
    for (const button of commandButtons) button.disabled = true;
    progressBar.value = 0;
    const started = performance.now();
    try {
      await work();
      // What the benchmark reads: from the press to the output shown.
      performance.measure('zentrel command', {start: started});
    } catch (error) {
      await showBox('The command could not be done: ' + error);
    } finally {
      busy = false;
      for (const button of commandButtons) button.disabled = false;
    }
  }

  async function dialogCommand(number) {
    const answer = await stoppable({op: 'command', command: number});
    applyState(answer.state);
    await showBoxes(answer.state.boxes);
    if (answer.problems && answer.problems.length > 0) await showBox(answer.problems.join('\n'));
    return answer;
  }

  element('classify').addEventListener('click', () => command(() => dialogCommand(COMMAND_CLASSIFY)));
  element('make-test-data').addEventListener('click', () => command(async () => {
    change({op: 'percent', text: element('percent').value});
    await dialogCommand(COMMAND_MAKE_TEST_DATA);
  }));
  element('test-error').addEventListener('click', () => command(() => dialogCommand(COMMAND_TEST_ERROR)));
  element('training-error').addEventListener('click',
    () => command(() => dialogCommand(COMMAND_TRAINING_ERROR)));
  element('compare').addEventListener('click', () => command(async () => {
    const answer = await dialogCommand(COMMAND_COMPARE);
    element('compare-text').textContent = (answer.state.comparison || '').replace(/\r\n/g, '\n');
    zentrelPage.comparisonText = answer.state.comparison || '';
    element('compare-dialog').showModal();
  }));
  element('confusion').addEventListener('click', () => command(async () => {
    const answer = await post({op: 'confusion'});
    zentrelPage.confusionText = answer.confusion;
    zentrelPage.scoresText = answer.scores;
    element('confusion-text').textContent = answer.confusion.replace(/\r\n/g, '\n');
    element('scores-text').textContent = answer.scores.replace(/\r\n/g, '\n');
    element('confusion-dialog').showModal();
  }));

  // Cross-validation over all records, as zentrel-batch --seed N cv FOLDS
  // REPEATS: the settings checked as the window checks them, the seed from
  // the clock when the field is empty.
  const cvTitle = element('cv-title');
  function wholeNumber(text, lowest, highest) {
    const trimmed = text.trim();
    if (!/^[0-9]+$/.test(trimmed)) return null;
    const value = Number(trimmed);
    return value >= lowest && value <= highest ? value : null;
  }
  element('cv-start').addEventListener('click', () => command(async () => {
    const folds = wholeNumber(element('cv-folds').value, 2, 1000);
    const repeats = wholeNumber(element('cv-repeats').value, 1, 1000);
    const seedText = element('cv-seed').value;
    let seed = seedText.trim() === '' ? -1 : wholeNumber(seedText, 0, 4294967295);
    const problem = folds === null ? 'The folds must be a number from 2 to 1000'
      : repeats === null ? 'The repeats must be a number from 1 to 1000'
      : seed === null ? 'The seed must be a number from 0 to 4294967295' : '';
    if (problem !== '') {
      cvTitle.textContent = problem;
      return;
    }
    if (seed < 0) seed = (await post({op: 'clockSeed'})).seed;
    element('cv-progress').value = 0;
    cvTitle.textContent = 'Cross-validating: ' + folds + ' folds, ' + repeats +
      (repeats === 1 ? ' repeat' : ' repeats') + ', seed ' + seed;
    element('cv-text').textContent = '';
    const answer = await stoppable(
      {op: 'crossValidate', folds: folds, repeats: repeats, seed: seed}, false);
    zentrelPage.crossValidationText = answer.text;
    const [title, ...table] = answer.text.replace(/\r\n$/, '').split('\r\n');
    cvTitle.textContent = title;
    element('cv-text').textContent = table.join('\n');
  }));
  // Esc stops the cross-validation and leaves the window open.
  element('compare-dialog').addEventListener('cancel', (event) => {
    if (!busy) return;
    event.preventDefault();
    stopRun();
  });
  element('cv-stop').addEventListener('click', stopRun);

  // Downloads: a file of the bytes the core made.
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    zentrelPage.lastDownloads.push(name);
  }
  // The core's texts come as one character a byte.
  const bytesOf = (text) => Uint8Array.from(text, (character) => character.charCodeAt(0));

  element('download-data').addEventListener('click', () => command(async () => {
    const answer = await post({op: 'currentData', folder: folder});
    for (const name of ['data.txt', 'info.txt']) {
      if (answer.files[name]) download(name, answer.files[name], 'text/plain');
    }
  }));
  element('download-predictions').addEventListener('click', () => command(async () => {
    const answer = await stoppable({op: 'predictions'});
    applyState(answer.state);
    if (answer.csv !== '') download('predictions.csv', bytesOf(answer.csv), 'text/csv');
  }));

  // Load: a data file and its codebook together, or one ARFF or CSV table.
  const picker = element('file-picker');
  element('load').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => command(async () => {
    const files = Array.from(picker.files);
    picker.value = '';
    await loadFiles(files);
  }));

  async function loadFiles(files) {
    const bytes = async (file) => new Uint8Array(await file.arrayBuffer());
    let answer;
    if (files.length === 1 && /\.(arff|csv)$/i.test(files[0].name)) {
      answer = await change({op: 'importTable', name: files[0].name, bytes: await bytes(files[0])});
      if (answer.importError) {
        history.pop();
        await showBox(answer.importError);
        return;
      }
    } else if (files.length === 2) {
      const codebookFirst = /info|codebook/i.test(files[0].name) && !/info|codebook/i.test(files[1].name);
      const [data, info] = codebookFirst ? [files[1], files[0]] : [files[0], files[1]];
      const dataIsCodebook = /info|codebook/i.test(data.name);
      answer = await change({op: 'openPair', data: await bytes(dataIsCodebook ? info : data),
                             info: await bytes(dataIsCodebook ? data : info)});
    } else {
      await showBox('Load takes a data file and its codebook together, or one ARFF or CSV table.');
      return;
    }
    if (!answer.opened) history.pop();
    const lines = (answer.importMessages || []).concat(answer.problems || []);
    if (answer.opened) {
      showSurvey(answer.survey, answer.folder);
      applyState(answer.state);
    }
    await showBoxes(answer.boxes);
    if (answer.opened) await showBoxes(answer.state.boxes);
    if (lines.length > 0) await showBox(lines.join('\n'));
  }

  // The tree view: the SVG of zentrel-batch tree-picture, zoomed and panned
  // through its view box.
  const treeBox = element('tree-box');
  let treeView = null;
  function setViewBox() {
    const svg = treeBox.querySelector('svg');
    if (svg && treeView) {
      svg.setAttribute('viewBox', [treeView.x, treeView.y, treeView.width, treeView.height].join(' '));
    }
  }
  function fitTree() {
    if (!treeView) return;
    Object.assign(treeView, {x: 0, y: 0, width: treeView.fullWidth, height: treeView.fullHeight});
    setViewBox();
  }
  function zoomTree(factor, fx = 0.5, fy = 0.5) {
    if (!treeView) return;
    const width = treeView.width * factor;
    const height = treeView.height * factor;
    treeView.x += (treeView.width - width) * fx;
    treeView.y += (treeView.height - height) * fy;
    treeView.width = width;
    treeView.height = height;
    setViewBox();
  }
  function panTree(dx, dy) {
    if (!treeView) return;
    treeView.x += dx * treeView.width;
    treeView.y += dy * treeView.height;
    setViewBox();
  }
  element('tree-view').addEventListener('click', () => command(async () => {
    const answer = await post({op: 'treeSvg'});
    zentrelPage.treeSvg = answer.svg;
    // The SVG is UTF-8.
    treeBox.innerHTML = new TextDecoder().decode(bytesOf(answer.svg));
    const svg = treeBox.querySelector('svg');
    const width = Number.parseFloat(svg.getAttribute('width')) || 100;
    const height = Number.parseFloat(svg.getAttribute('height')) || 100;
    treeView = {fullWidth: width, fullHeight: height};
    svg.setAttribute('preserveAspectRatio', 'xMidYMin meet');
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    fitTree();
    element('tree-dialog').showModal();
    treeBox.focus();
  }));
  element('tree-zoom-in').addEventListener('click', () => zoomTree(1 / 1.25));
  element('tree-zoom-out').addEventListener('click', () => zoomTree(1.25));
  element('tree-fit').addEventListener('click', fitTree);
  element('tree-download').addEventListener('click', () => {
    if (zentrelPage.treeSvg) download('tree.svg', bytesOf(zentrelPage.treeSvg), 'image/svg+xml');
  });
  treeBox.addEventListener('wheel', (event) => {
    event.preventDefault();
    const rect = treeBox.getBoundingClientRect();
    zoomTree(event.deltaY < 0 ? 1 / 1.25 : 1.25, (event.clientX - rect.left) / rect.width,
             (event.clientY - rect.top) / rect.height);
  }, {passive: false});
  treeBox.addEventListener('keydown', (event) => {
    const keys = {'+': () => zoomTree(1 / 1.25), '=': () => zoomTree(1 / 1.25), '-': () => zoomTree(1.25),
                  ArrowLeft: () => panTree(-0.1, 0), ArrowRight: () => panTree(0.1, 0),
                  ArrowUp: () => panTree(0, -0.1), ArrowDown: () => panTree(0, 0.1)};
    if (!(event.key in keys)) return;
    event.preventDefault();
    keys[event.key]();
  });
  let drag = null;
  treeBox.addEventListener('pointerdown', (event) => {
    drag = {x: event.clientX, y: event.clientY};
    treeBox.setPointerCapture(event.pointerId);
  });
  treeBox.addEventListener('pointermove', (event) => {
    if (!drag || !treeView) return;
    const rect = treeBox.getBoundingClientRect();
    panTree((drag.x - event.clientX) / rect.width, (drag.y - event.clientY) / rect.height);
    drag = {x: event.clientX, y: event.clientY};
  });
  treeBox.addEventListener('pointerup', () => { drag = null; });

  // Esc or Stop ends a run; Ctrl+T opens the tree view.
  element('stop').addEventListener('click', stopRun);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && run) {
      event.preventDefault();
      stopRun();
    } else if (event.key.toLowerCase() === 't' && event.ctrlKey && !busy) {
      event.preventDefault();
      element('tree-view').click();
    }
  });

  if (window.location.protocol === 'file:') {
    output.textContent = 'The dialog cannot start from a file: serve this folder with a web ' +
      'server (python3 -m http.server, for one) and open its address.';
    return;
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
  startWorker();
  change({op: 'start', clock: clockText}).then(async (answer) => {
    if (!answer.opened) {
      output.textContent = 'The sample survey could not be opened.';
      return;
    }
    showSurvey(answer.survey, answer.folder);
    applyState(answer.state);
    for (const button of commandButtons) button.disabled = false;
    element('percent').disabled = false;
    zentrelPage.ready = true;
    performance.mark('zentrel ready');
    if (!answer.clockTaken) {
      await showBox('The clock "' + clockText +
        '" is not a time of the form YYYY-MM-DD HH:MM:SS.mmm: the browser\'s clock is used.');
    }
    await showBoxes(answer.state.boxes);
  });
})();
