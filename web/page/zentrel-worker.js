// SPDX-License-Identifier: BSD-3-Clause
// The survey page's Web Worker: it holds the survey's core (this script
// follows emscripten's own in zentrel-worker.js) and runs the page's
// requests in turn, so that a long run never holds up the page. Each
// request gets one answer with what the page then shows; while a run goes
// on the bar's progress comes as messages of their own.
//
// A request is {id, op, ...}; the page keeps every request that changed the
// survey and, to stop a run, ends this worker and has a new one run them
// again, the stopped one with the stop asked from its start. The clock's
// readings come back the same on that second run.

(() => {
  'use strict';

  const requests = [];
  let started = false;
  // Readings to give again first, then the browser's own.
  let replayedReadings = [];

  Module.pageClockReading = () => {
    if (replayedReadings.length > 0) return replayedReadings.shift();
    const now = new Date();
    const values = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                    now.getMinutes(), now.getSeconds(), now.getMilliseconds()];
    postMessage({kind: 'clock', values: values});
    return values;
  };

  // The survey's files are single-byte text, as the window program takes
  // them: each byte travels as the Latin-1 character of that number, so a
  // label goes from the codebook to the page and back unchanged.
  function latin1String(pointer) {
    let end = pointer;
    while (HEAPU8[end] !== 0) ++end;
    let value = '';
    for (let at = pointer; at < end; at += 0x8000) {
      value += String.fromCharCode.apply(null, HEAPU8.subarray(at, Math.min(end, at + 0x8000)));
    }
    return value;
  }
  const latin1Bytes = (value) => {
    const bytes = new Uint8Array(value.length + 1);
    for (let i = 0; i < value.length; ++i) bytes[i] = value.charCodeAt(i) & 0xff;
    return bytes;
  };
  const call = (name, returned, args) => ccall(name, returned,
    args.map((arg) => typeof arg === 'number' ? 'number' : 'array'),
    args.map((arg) => typeof arg === 'number' ? arg : latin1Bytes(arg)));
  const text = (name, ...args) => latin1String(call(name, 'number', args));
  const lines = (value) => value === '' ? [] : value.replace(/\n$/, '').split('\n');

  function boxes(value) {
    return lines(value).map((line) => {
      const tab = line.indexOf('\t');
      return {icon: Number(line.slice(0, tab)), text: line.slice(tab + 1)};
    });
  }

  // What the page shows after every command.
  function dialogState() {
    const count = Module._zentrel_record_count();
    const flags = HEAPU8.slice(Module._zentrel_enabled_flags(),
                               Module._zentrel_enabled_flags() + count);
    return {
      output: text('zentrel_output_text'),
      counter: text('zentrel_counter_text'),
      percent: text('zentrel_percent_text'),
      boxes: boxes(text('zentrel_message_boxes')),
      neighbour: Module._zentrel_neighbour_row(),
      classifier: Module._zentrel_classifier_kind(),
      flags: flags,
    };
  }

  // Everything of a survey just opened: its questions, answers and records.
  function surveyState() {
    const count = Module._zentrel_record_count();
    const size = Module._zentrel_record_size();
    const first = Module._zentrel_record_codes();
    const codes = HEAPU8.slice(first, first + count * size);
    const questions = lines(text('zentrel_questions'));
    const choices = questions.map((_, row) => lines(text('zentrel_choices', row)));
    const labels = questions.map((_, column) => text('zentrel_code_labels', column).split('\n'));
    const classifiers = lines(text('zentrel_classifier_names'));
    return {
      count: count, recordSize: size, codes: codes, questions: questions, choices: choices,
      labels: labels, classifiers: classifiers,
      radios: classifiers.map((_, kind) => Module._zentrel_classifier_has_radio(kind) === 1),
      parameters: classifiers.map((_, kind) => parameters(kind)),
    };
  }

  // The parameters of a row of the classifier table, with their bounds.
  function parameters(kind) {
    return lines(text('zentrel_classifier_parameters', kind)).map((line) => {
      const [key, value, least, most, meaning] = line.split('\t');
      return {key: key, value: Number(value), least: Number(least), most: Number(most),
              meaning: meaning};
    });
  }

  function writeFolder(folder, files) {
    for (const path of [folder, folder + '/data']) {
      if (!FS.analyzePath(path).exists) FS.mkdir(path);
    }
    for (const name of Object.keys(files)) FS.writeFile(folder + '/data/' + name, files[name]);
  }

  let folderNumber = 0;
  // Opens the survey of `folder`; the answer says what went wrong if it did.
  function open(folder) {
    const status = call('zentrel_open', 'number', [folder]);
    const problems = lines(text('zentrel_load_messages'));
    if (status === 1) {
      return {opened: true, problems: problems, survey: surveyState(), state: dialogState(),
              folder: folder};
    }
    return {opened: false, problems: problems,
            boxes: status === 2 ? boxes(text('zentrel_failed_open_boxes')) : []};
  }

  function readFolder(folder) {
    const files = {};
    for (const name of ['data.txt', 'info.txt']) {
      const path = folder + '/data/' + name;
      if (FS.analyzePath(path).exists) files[name] = FS.readFile(path);
    }
    return files;
  }

  const operations = {
    start(request) {
      replayedReadings = request.readings || [];
      const clockTaken = call('zentrel_start', 'number', [request.clock || '']);
      return Object.assign({clockTaken: clockTaken === 1}, open('/sample'));
    },
    openPair(request) {
      const folder = '/loaded' + ++folderNumber;
      writeFolder(folder, {'data.txt': request.data, 'info.txt': request.info});
      return open(folder);
    },
    importTable(request) {
      if (!FS.analyzePath('/tables').exists) FS.mkdir('/tables');
      // The table by its own name in a folder of its own, so that the
      // import's messages name it as zentrel-batch import TABLE names it.
      const tableName = request.name.replace(/[^\x20-\x7e]|\//g, '_');
      FS.chdir('/tables');
      FS.writeFile(tableName, request.bytes);
      const folder = '/imported' + ++folderNumber;
      const made = call('zentrel_import', 'number', [tableName, folder]);
      const messages = lines(text('zentrel_load_messages'));
      FS.unlink(tableName);
      if (!made) return {opened: false, problems: [], importError: messages[0] || ''};
      return Object.assign({importMessages: messages}, open(folder));
    },
    percent(request) {
      call('zentrel_type_percent', null, [request.text]);
      return {};
    },
    answer(request) {
      call('zentrel_choose_answer', null, [request.row, request.text]);
      return {};
    },
    classifier(request) {
      Module._zentrel_choose_classifier(request.kind);
      return {state: dialogState()};
    },
    parameter(request) {
      Module._zentrel_set_parameter(request.kind, request.index, request.value);
      return {parameters: parameters(request.kind), state: dialogState()};
    },
    command(request) {
      Module._zentrel_command(request.command, request.stopped ? 1 : 0);
      const state = dialogState();
      if (request.command === 5) state.comparison = text('zentrel_comparison_text');
      return {state: state, problems: lines(text('zentrel_load_messages'))};
    },
    // The views and the downloads change nothing of the survey.
    treeSvg() { return {svg: text('zentrel_tree_svg')}; },
    confusion() {
      return {confusion: text('zentrel_confusion_text'), scores: text('zentrel_scores_text')};
    },
    clockSeed() { return {seed: Module._zentrel_clock_seed() >>> 0}; },
    crossValidate(request) {
      return {text: text('zentrel_cross_validate', request.folds, request.repeats, request.seed,
                         request.stopped ? 1 : 0)};
    },
    predictions(request) {
      const csv = text('zentrel_predictions_csv', request.stopped ? 1 : 0);
      return {csv: csv, state: dialogState()};
    },
    currentData(request) { return {files: readFolder(request.folder)}; },
  };

  function answer(request) {
    let result;
    try {
      result = operations[request.op](request);
    } catch (error) {
      // The page hears of it rather than wait for an answer forever.
      result = {failure: String(error)};
    }
    postMessage(Object.assign({kind: 'answer', id: request.id}, result));
  }

  onmessage = (event) => {
    if (started) {
      answer(event.data);
    } else {
      requests.push(event.data);
    }
  };

  Module.onRuntimeInitialized = () => {
    started = true;
    while (requests.length > 0) answer(requests.shift());
  };
  Module.onAbort = () => postMessage({kind: 'aborted'});
})();
