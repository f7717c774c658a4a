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

  // A message stays until the next one, or 10 s when it is `passing`.
  var messageTimer = 0;
  function say(text, passing) {
    message.textContent = text;
    clearTimeout(messageTimer);
    if (passing) {
      messageTimer = setTimeout(function () {
        if (message.textContent === text) message.textContent = '';
      }, 10000);
    }
  }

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
    Module.kelmorRenamed = renamed;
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
        listFiles();
        removeRunDependency('kelmor-store');
      });
      if (owner) askPersistence();
    });
  }

  function download(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));  // bytes or a Blob
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // The program's PNG files hold their pixels in stored deflate blocks; the
  // browser's own deflate packs them before they are downloaded. The same
  // image, chunk for chunk, with one IDAT.
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) {
      crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    }
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function through(stream, bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream))
        .arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  function compressPng(png) {
    if (!window.CompressionStream) return Promise.reject();
    var view = new DataView(png.buffer, png.byteOffset, png.byteLength);
    var before = [], after = [], data = [];
    for (var at = 8; at + 12 <= png.length;) {
      var length = view.getUint32(at);
      var type = String.fromCharCode.apply(null, png.subarray(at + 4, at + 8));
      var chunk = png.subarray(at, at + 12 + length);
      if (type === 'IDAT') data.push(png.subarray(at + 8, at + 8 + length));
      else (data.length ? after : before).push(chunk);
      at += 12 + length;
    }
    if (!data.length) return Promise.reject();
    return through(new DecompressionStream('deflate'), new Blob(data))
        .then(function (raw) {
          return through(new CompressionStream('deflate'), raw);
        }).then(function (packed) {
          var idat = new Uint8Array(12 + packed.length);
          var frame = new DataView(idat.buffer);
          frame.setUint32(0, packed.length);
          idat.set([73, 68, 65, 84], 4);
          idat.set(packed, 8);
          frame.setUint32(8 + packed.length, crc32(idat.subarray(4, 8 + packed.length)));
          return new Blob([png.subarray(0, 8)].concat(before, [idat], after));
        });
  }

  function request(text) {
    Module.kelmorRequests.push(text);
    if (Module.kelmorResume) Module.kelmorResume();
  }

  // The program's working files, apart from the user's pictures.
  var kWorkingFiles = ['OOPS.BSV', 'UNDO.BSV'];
  // Whether the canvas has changed since a picture was last saved: the
  // program writes its undo picture before a tool changes the canvas, and a
  // saved picture under its own name.
  var unsaved = false;
  var uploading = {};
  function renamed(to) {
    var name = to.split('/').pop();
    if (kWorkingFiles.indexOf(name) >= 0) {
      unsaved = true;
    } else if (uploading[name]) {
      delete uploading[name];
    } else if (!/^\./.test(name)) {
      unsaved = false;
    }
    listFiles();
  }
  window.addEventListener('beforeunload', function (event) {
    if (!unsaved || replay || store.readOnly || document.body.dataset.ended) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // The name the program stores an upload under, as it makes it (the rule
  // itself is the program's: this only asks before a picture is replaced).
  function storedName(file) {
    var base = file.name.replace(/\.[^.]*$/, '').toUpperCase();
    return /^[A-Z0-9]{1,8}$/.test(base) ? base + '.BSV' : null;
  }

  function upload(file) {
    if (replay) { say('A replay keeps no uploads.'); return; }
    if (/[\/\x00]/.test(file.name)) { say('That file name cannot be used.'); return; }
    var name = storedName(file);
    if (name && FS.analyzePath(workDir + '/' + name).exists) {
      var question = kWorkingFiles.indexOf(name) >= 0 ?
          name + ' is one of KELMOR\'s working files (' +
              (name === 'OOPS.BSV' ? 'the canvas as last drawn' : 'the undo picture') +
              '). Replace it with ' + file.name + '?' :
          'Replace the stored picture ' + name + ' with ' + file.name + '?';
      if (!window.confirm(question)) { say('Nothing was uploaded.', true); return; }
    }
    file.arrayBuffer().then(function (data) {
      FS.writeFile('/session/' + file.name, new Uint8Array(data));
      if (name) uploading[name] = true;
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

  // The file list: the pictures, then the working files apart.
  function listFiles() {
    var select = document.getElementById('files');
    var chosen = select.value;
    select.textContent = '';
    var names = [];
    try {
      names = FS.readdir(workDir).filter(function (name) {
        return name.charAt(0) !== '.' &&
               FS.isFile(FS.stat(workDir + '/' + name).mode);
      }).sort();
    } catch (e) {}
    [['Pictures', names.filter(function (n) { return kWorkingFiles.indexOf(n) < 0; })],
     ['Working files', names.filter(function (n) { return kWorkingFiles.indexOf(n) >= 0; })]]
        .forEach(function (group) {
          if (!group[1].length) return;
          var optgroup = document.createElement('optgroup');
          optgroup.label = group[0];
          group[1].forEach(function (name) {
            var option = document.createElement('option');
            option.value = option.textContent = name;
            optgroup.appendChild(option);
          });
          select.appendChild(optgroup);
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
      finger.querySelector('.label').textContent =
          'Finger: ' + (right ? 'right' : 'left') + ' button';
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
    say: function (text) { say(text, true); },
    keysWanted: keysWanted,
    screenText: function (text) {
      document.getElementById('screen-text').textContent = text;
    },
    toggleFullscreen: toggleFullscreen,
    timelapse: timelapse,
    offerDownload: function (path, name) {
      var png = FS.readFile(path);
      compressPng(png).then(function (small) {
        download(small, name, 'image/png');
      }, function () {
        download(png, name, 'image/png');
      });
    },
    // The program's last screen stays behind a notice that it has ended,
    // with the reason when it did not end well, and a way to start again.
    onProgramEnded: function (status) {
      document.body.dataset.ended = String(status);
      canvas.style.cursor = 'auto';
      keysWanted(0);
      var reason = status !== 0 && message.textContent;
      document.getElementById('ended-text').textContent = replay ?
          (status === 0 ? 'The input script has been played.' :
                          'The input script could not be played: ' + reason) :
          'The program has ended' + (reason ? ': ' + reason : '.');
      document.getElementById('ended').hidden = false;
      document.getElementById('restart').focus();
    },
  };
  // The help: the toolbox's cells named, and the manual, read from the
  // site when first opened.
  function wireHelp() {
    var help = document.getElementById('help');
    var button = document.getElementById('help-button');
    var loaded = false;
    function show(open) {
      help.hidden = !open;
      button.setAttribute('aria-expanded', String(open));
      if (open) {
        document.getElementById('help-close').focus();
        if (!loaded) {
          loaded = true;
          fetch('KELMOR.DOC').then(function (r) {
            if (!r.ok) throw new Error('status ' + r.status);
            return r.text();
          }).then(renderManual, function (error) {
            loaded = false;
            document.getElementById('manual').textContent =
                'The manual cannot be read (' + error.message + ').';
          });
        }
      } else {
        button.focus();
      }
    }
    button.onclick = function () { show(help.hidden); };
    document.getElementById('help-close').onclick = function () { show(false); };
  }

  // The manual's text as headings, paragraphs and indented blocks.
  function renderManual(text) {
    var manual = document.getElementById('manual');
    manual.textContent = '';
    text.replace(/\r/g, '').split(/\n\s*\n/).forEach(function (block, i) {
      if (!block.trim()) return;
      var lines = block.split('\n');
      var element;
      if (i === 0) {
        element = document.createElement('h2');
        element.textContent = block.trim().replace(/\s+/g, ' ');
      } else if (lines.length === 1 && /^\d+\.\s+[A-Z][A-Z ,'-]+$/.test(lines[0])) {
        element = document.createElement('h3');
        element.textContent = lines[0];
      } else if (lines.every(function (l) { return /^\s{2,}/.test(l); })) {
        element = document.createElement('pre');
        element.textContent = block;
      } else {
        element = document.createElement('p');
        element.textContent = block.replace(/\s*\n\s*/g, ' ');
      }
      manual.appendChild(element);
    });
  }

  // The toolbar by keyboard: Tab reaches it (the program takes Tab only in
  // a typed line), and while one of the page's controls has the focus its
  // keys are its own; a click on the picture gives the keys back to the
  // program, and a button clicked with the pointer does not keep them.
  function wireKeyboard() {
    var controls = '#toolbar, #help, #offer, #ended, #key';
    window.addEventListener('keydown', function (event) {
      var focused = document.activeElement;
      if (!focused || !focused.closest || !focused.closest(controls)) return;
      event.stopImmediatePropagation();
      if (event.key === 'Escape') {
        if (focused.closest('#help')) document.getElementById('help-close').click();
        else canvas.focus();
      }
      if (focused.id === 'upload-label' && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        document.getElementById('upload').click();
      }
    }, true);
    document.getElementById('toolbar').addEventListener('click', function (event) {
      var button = event.target.closest('button');
      if (button && event.detail > 0) button.blur();
    });
    canvas.addEventListener('mousedown', function () { canvas.focus(); });
    document.getElementById('restart').onclick = function () {
      location.href = 'index.html';
    };
  }

  wireToolbar();
  wireKeys();
  wireHelp();
  wireKeyboard();
})();
