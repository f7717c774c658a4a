// The page around the program: the stored working directory (one tab at a
// time writes it), the toolbar, and how the program is started.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  // A script dropped on a page is played in a tab of its own, as
  // ?replay=URL plays one from the site: the dropping tab hands it over
  // once through the site's local storage, and the tab keeps it for its
  // reloads.
  var dropped = params.get('dropped');
  var droppedScript = dropped && takeDroppedScript(dropped);
  var replay = params.get('replay') || (droppedScript !== null && dropped);
  var workDir = replay ? '/replay' : '/work';
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var message = document.getElementById('message');

  function say(text) { message.textContent = text; }

  function takeDroppedScript(id) {
    var key = 'kelmor-dropped-' + id;
    try {
      var text = localStorage.getItem(key);
      if (text !== null) {
        localStorage.removeItem(key);
        sessionStorage.setItem(key, text);
        return text;
      }
      return sessionStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  // The working directory in IndexedDB: written through after every file
  // the program writes, and when the page is hidden. A tab that finds the
  // store held by another tab only reads it.
  var store = {
    readOnly: false,
    queue: Promise.resolve(),
    holds: function (path) {
      if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
      return !replay && !this.readOnly && path.indexOf('/work/') === 0;
    },
    sync: function () {
      if (replay || this.readOnly) return Promise.resolve();
      var self = this;
      var next = this.queue.then(function () {
        return new Promise(function (resolve, reject) {
          self.failSync = reject;
          FS.syncfs(false, function (error) {
            if (error) reject(error); else resolve();
          });
        });
      });
      this.queue = next.catch(function () {});
      return next;
    },
  };

  function noSync(error) {
    say('The browser\'s storage did not take the last change: ' + error);
  }

  // IDBFS reports neither a write the browser refuses (a full quota aborts
  // its transaction) nor the reason; its transactions are watched here.
  function watchStoreTransactions() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (error, db) {
        if (db && !db.kelmorWatched) {
          db.kelmorWatched = true;
          var transaction = db.transaction;
          db.transaction = function () {
            var started = transaction.apply(db, arguments);
            started.addEventListener('abort', function () {
              if (store.failSync) store.failSync(started.error);
            });
            return started;
          };
        }
        callback(error, db);
      });
    };
  }

  function takeStoreLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('kelmor-store', {ifAvailable: true},
        function (lock) {
          resolve(!!lock);
          if (lock) return new Promise(function () {});  // held while open
        });
    });
  }

  function askPersistence() {
    if (!navigator.storage || !navigator.storage.persist) return;
    try {
      if (localStorage.getItem('kelmor-persist-asked')) return;
      localStorage.setItem('kelmor-persist-asked', '1');
    } catch (e) { return; }
    navigator.storage.persist();
  }

  function mountStore() {
    addRunDependency('kelmor-store');
    FS.mkdir('/session');
    FS.mkdir(workDir);
    if (replay) {
      if (droppedScript !== null) FS.writeFile('/session/dropped.txt', droppedScript);
      removeRunDependency('kelmor-store');
      return;
    }
    watchStoreTransactions();
    FS.mount(IDBFS, {}, '/work');
    // A written, synced or renamed file goes through before the program
    // goes on (glue.js); a removed one once it gives the browser its turn.
    var unlink = FS.unlink;
    FS.unlink = function (file) {
      unlink(file);
      if (store.holds(file)) store.sync().catch(noSync);
    };
    takeStoreLock().then(function (owner) {
      store.readOnly = !owner;
      if (!owner) {
        say('KELMOR is open in another tab: this tab is read-only and ' +
            'keeps nothing.');
      }
      FS.syncfs(true, function (error) {
        if (error) {
          // The program still runs, on files that last as long as the page.
          store.readOnly = true;
          say('The browser\'s storage cannot be read (' + error +
              '): this tab keeps nothing.');
        }
        removeRunDependency('kelmor-store');
      });
      if (owner) askPersistence();
    });
  }

  function download(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function request(text) {
    Module.kelmorRequests.push(text);
    if (Module.kelmorResume) Module.kelmorResume();
  }

  function upload(file) {
    if (replay) { say('A replay keeps no uploads.'); return; }
    if (/[\/\x00]/.test(file.name)) { say('That file name cannot be used.'); return; }
    file.arrayBuffer().then(function (data) {
      FS.writeFile('/session/' + file.name, new Uint8Array(data));
      request('upload ' + file.name);
    });
  }

  // A dropped input script is offered to play in a new tab: this tab's
  // picture stays as it is.
  function offerToPlay(file) {
    file.text().then(function (text) {
      var offer = document.getElementById('offer');
      var id = String(Date.now()) + Math.floor(Math.random() * 1e6);
      document.getElementById('offer-text').textContent =
          'Play the input script ' + file.name + ' in a new tab?';
      offer.hidden = false;
      document.getElementById('offer-play').onclick = function () {
        offer.hidden = true;
        try {
          localStorage.setItem('kelmor-dropped-' + id, text);
        } catch (e) {
          say('The browser\'s storage cannot take the script: ' + e);
          return;
        }
        window.open('index.html?dropped=' + id, '_blank');
      };
      document.getElementById('offer-cancel').onclick = function () {
        offer.hidden = true;
      };
    });
  }

  function listFiles() {
    var select = document.getElementById('files');
    var chosen = select.value;
    select.textContent = '';
    var names = [];
    try {
      names = FS.readdir(workDir).filter(function (name) {
        return FS.isFile(FS.stat(workDir + '/' + name).mode);
      }).sort();
    } catch (e) {}
    names.forEach(function (name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      select.appendChild(option);
    });
    if (names.indexOf(chosen) >= 0) select.value = chosen;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  }

  // What the program waits for at its key polls: a key (a message to
  // dismiss) gets a key button, a typed line a text field, for visitors
  // without a keyboard. What is typed there reaches the program as keys.
  function keysWanted(wait) {
    var key = document.getElementById('key');
    var typing = document.getElementById('typing');
    key.hidden = wait !== 1;
    typing.hidden = wait !== 2;
    if (wait === 2) {
      typing.value = '';
      typing.focus({preventScroll: true});
    } else if (document.activeElement === typing) {
      typing.blur();
    }
  }

  function wireKeys() {
    document.getElementById('key').onclick = function () { request('key  '); };
    var typing = document.getElementById('typing');
    typing.addEventListener('beforeinput', function (event) {
      if (event.inputType === 'deleteContentBackward') {
        event.preventDefault();
        request('key Backspace');
      } else if (event.inputType === 'insertLineBreak') {
        event.preventDefault();
        request('key Enter');
      }
    });
    typing.addEventListener('input', function () {
      var text = typing.value;
      typing.value = '';
      if (text) request('type ' + text);
    });
    document.getElementById('typing-form').onsubmit = function (event) {
      event.preventDefault();
      request('key Enter');
    };
  }

  // The Time-lapse button: the program replays the session's recording (or
  // the script this tab plays) out of sight and hands over its frames, which
  // are encoded here with omggif as they come; the GIF is then downloaded.
  var timelapse = {
    writer: null,
    buffer: null,
    begin: function (width, height, rgb) {
      var palette = [];
      for (var i = 0; i < 256; ++i) {
        palette.push(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
      }
      this.buffer = new Uint8Array(1 << 20);
      this.writer = new GifWriter(this.buffer, width, height,
                                  {loop: 0, palette: palette});
      say('Time-lapse: 0 %');
    },
    // Room for a frame of `size` pixels: LZW codes are at most 12 bits.
    room: function (size) {
      var at = this.writer.getOutputBufferPosition();
      var needed = at + size * 2 + 1024;
      if (needed <= this.buffer.length) return;
      var bigger = new Uint8Array(Math.max(2 * this.buffer.length, needed));
      bigger.set(this.buffer.subarray(0, at));
      this.buffer = bigger;
      this.writer.setOutputBuffer(bigger);
    },
    frame: function (left, top, width, height, pixels, delay) {
      this.room(width * height);
      this.writer.addFrame(left, top, width, height, pixels,
                           {delay: delay, disposal: 1});
    },
    progress: function (done, total) {
      say('Time-lapse: ' + Math.min(99, Math.floor(100 * done / total)) + ' %');
    },
    end: function () {
      var bytes = this.buffer.slice(0, this.writer.end());
      this.writer = this.buffer = null;
      download(bytes, 'kelmor-timelapse.gif', 'image/gif');
      say('Time-lapse: done.');
      document.getElementById('timelapse').disabled = false;
    },
    failed: function (why) {
      this.writer = this.buffer = null;
      say(why);
      document.getElementById('timelapse').disabled = false;
    },
  };

  function startTimelapse() {
    if (document.body.dataset.ended !== undefined) {
      say('The time-lapse is made while the program runs: reload the page.');
      return;
    }
    var button = document.getElementById('timelapse');
    button.disabled = true;
    say('Time-lapse: starting');
    if (!replay) {
      request('timelapse /session/recording.txt');
    } else if (droppedScript !== null && replay === dropped) {
      request('timelapse /session/dropped.txt');
    } else {
      fetch(replay).then(function (response) {
        if (!response.ok) throw new Error('status ' + response.status);
        return response.text();
      }).then(function (text) {
        FS.writeFile('/session/timelapse.txt', text);
        request('timelapse /session/timelapse.txt');
      }).catch(function (error) {
        timelapse.failed('No time-lapse: cannot fetch ' + replay + ' (' + error + ').');
      });
    }
  }

  function wireToolbar() {
    if (replay) {
      // A replay's files are its own; the program's requests go unanswered.
      ['finger', 'png', 'download-png', 'upload', 'recording'].forEach(function (id) {
        document.getElementById(id).disabled = true;
      });
      say('Playing the input script ' + replay + '.');
    }
    document.getElementById('fullscreen').onclick = toggleFullscreen;
    var finger = document.getElementById('finger');
    finger.onclick = function () {
      var right = finger.getAttribute('aria-pressed') !== 'true';
      finger.setAttribute('aria-pressed', String(right));
      finger.textContent = 'Finger: ' + (right ? 'right' : 'left') + ' button';
      request(right ? 'finger right' : 'finger left');
    };
    var files = document.getElementById('files');
    files.onfocus = files.onmousedown = listFiles;
    document.getElementById('download').onclick = function () {
      listFiles();
      if (!files.value) { say('There is no picture file yet.'); return; }
      download(FS.readFile(workDir + '/' + files.value), files.value,
               'application/octet-stream');
    };
    document.getElementById('download-png').onclick = function () {
      listFiles();
      if (!files.value) { say('There is no picture file yet.'); return; }
      request('picture png ' + files.value);
    };
    document.getElementById('png').onclick = function () { request('png'); };
    document.getElementById('upload').onchange = function (event) {
      var file = event.target.files[0];
      event.target.value = '';
      if (file) upload(file);
    };
    document.getElementById('recording').onclick = function () {
      if (replay) { say('A replay is not recorded.'); return; }
      download(FS.readFile('/session/recording.txt'), 'kelmor-session.txt',
               'text/plain');
    };
    document.getElementById('timelapse').onclick = startTimelapse;
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // The program fits the picture to the stage when the window is resized;
    // the stage can change without that (the toolbar wraps, fullscreen).
    if (window.ResizeObserver) {
      new ResizeObserver(function () {
        window.dispatchEvent(new Event('resize'));
      }).observe(stage);
    }
  }

  // A dropped picture or PNG is uploaded as the toolbar uploads it.
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    var file = event.dataTransfer.files[0];
    if (!file) return;
    if (/\.(bsv|png)$/i.test(file.name) || file.type === 'image/png') {
      upload(file);
    } else {
      offerToPlay(file);
    }
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') store.sync();
  });
  window.addEventListener('pagehide', function () { store.sync(); });

  window.Module = {
    canvas: canvas,
    arguments: droppedScript !== null && replay === dropped ?
        ['--replay-file', '/session/dropped.txt'] :
        replay ? ['--replay', replay] : [],
    kelmorStore: store,
    kelmorRequests: [],
    preRun: [mountStore],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    say: say,
    keysWanted: keysWanted,
    screenText: function (text) {
      document.getElementById('screen-text').textContent = text;
    },
    toggleFullscreen: toggleFullscreen,
    timelapse: timelapse,
    offerDownload: function (path, name) {
      download(FS.readFile(path), name, 'image/png');
    },
    onProgramEnded: function (status) {
      document.body.dataset.ended = String(status);
      say('The program has ended. Reload the page to start it again.');
    },
  };
  wireToolbar();
  wireKeys();
})();
