// The page side of the web host: the sleeps that give the browser its turn
// (under Asyncify), the picture put into the canvas, the recording fetched
// for a replay, and the working directory kept in the browser's storage.
mergeInto(LibraryManager.library, {
  // Sleeps `ms` milliseconds.
  kelmor_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      setTimeout(wakeUp, ms);
    });
  },

  // Sleeps until the browser's next animation frame.
  kelmor_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() { wakeUp(); });
    });
  },

  // Sleeps until kelmor_wake is called (or the page calls
  // Module.kelmorResume), or at most `ms` milliseconds. The timer of an
  // earlier sleep that input ended goes on and may end this one sooner: the
  // host sleeps again when it finds nothing to do, and input at 60 moves a
  // second sets no timer of its own.
  kelmor_wait_input: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      function finish() {
        if (done) return;
        done = true;
        Module['kelmorResume'] = null;
        wakeUp();
      }
      Module['kelmorResume'] = finish;
      if (!Module['kelmorTimer']) {
        Module['kelmorTimer'] = setTimeout(function() {
          Module['kelmorTimer'] = 0;
          var resume = Module['kelmorResume'];
          if (resume) resume();
        }, ms);
      }
    });
  },

  // Ends kelmor_wait_input's sleep once the running event handler is done.
  kelmor_wake: function() {
    var resume = Module['kelmorResume'];
    if (resume) Promise.resolve().then(resume);
  },

  // Copies the rectangle (x, y, w, h) of `width` x `height` RGBA pixels
  // into the canvas. The view over the program's memory is made again only
  // when the pixels move or the memory grows. The canvas is desynchronized:
  // its frames go to the display on their own, without a frame of the page
  // around them each time.
  kelmor_put_frame: function(pixels, width, height, x, y, w, h) {
    var canvas = Module['canvas'];
    if (!canvas.kelmorContext) {
      canvas.kelmorContext =
          canvas.getContext('2d', {alpha: false, desynchronized: true});
    }
    var image = canvas.kelmorImage;
    if (!image || image.data.buffer !== HEAPU8.buffer ||
        image.data.byteOffset !== pixels || image.width !== width ||
        image.height !== height) {
      image = canvas.kelmorImage = new ImageData(
          new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
          width, height);
    }
    canvas.kelmorContext.putImageData(image, 0, 0, x, y, w, h);
    if (!Module['firstFrameAt']) Module['firstFrameAt'] = performance.now();
  },

  // Moves the canvas's corner to the nearest whole multiple of `step` CSS
  // pixels of the page (by a relative offset), or back when `step` is 0.
  kelmor_align_canvas: function(step) {
    var canvas = Module['canvas'];
    canvas.kelmorOrigin = null;
    canvas.style.left = canvas.style.top = '';
    if (!(step > 0)) return;
    var box = canvas.getBoundingClientRect();
    var left = box.left + scrollX;
    var top = box.top + scrollY;
    canvas.style.left = Math.round(left / step) * step - left + 'px';
    canvas.style.top = Math.round(top / step) * step - top + 'px';
  },

  // The canvas's top-left corner in the page's client coordinates, kept
  // until the canvas is fitted again or the page scrolls.
  kelmor_canvas_origin: function(x, y) {
    var canvas = Module['canvas'];
    var rect = canvas.kelmorOrigin ||
               (canvas.kelmorOrigin = canvas.getBoundingClientRect());
    {{{ makeSetValue('x', 0, 'rect.left', 'double') }}};
    {{{ makeSetValue('y', 0, 'rect.top', 'double') }}};
  },

  kelmor_toggle_fullscreen: function() {
    if (Module['toggleFullscreen']) Module['toggleFullscreen']();
  },

  // The text at `url` in a new malloc'd UTF-8 string, or 0 when it cannot be
  // fetched; *status gets the HTTP status (0 for a network error).
  kelmor_fetch_text: function(url, status) {
    return Asyncify.handleSleep(function(wakeUp) {
      fetch(UTF8ToString(url)).then(function(response) {
        {{{ makeSetValue('status', 0, 'response.status', 'i32') }}};
        return response.ok ? response.text() : null;
      }).then(function(text) {
        if (text === null) { wakeUp(0); return; }
        var size = lengthBytesUTF8(text) + 1;
        var copy = _malloc(size);
        stringToUTF8(text, copy, size);
        wakeUp(copy);
      }, function() { wakeUp(0); });
    });
  },

  // Tells the page what the program waits for at its key polls: 0 nothing,
  // 1 a key, 2 a typed line.
  kelmor_keys_wanted: function(wait) {
    if (Module['keysWanted']) Module['keysWanted'](wait);
  },

  // The program's text rows as they stand.
  kelmor_screen_text: function(text) {
    if (Module['screenText']) Module['screenText'](UTF8ToString(text));
  },

  // Tells the page that the program has ended with `status`.
  kelmor_program_ended: function(status) {
    if (Module['onProgramEnded']) Module['onProgramEnded'](status);
  },

  // The error number for a write the browser's storage refused.
  $kelmorSyncErrno: function(error) {
    return error && error.name === 'QuotaExceededError' ?
        {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}};
  },

  // Closing a file written in the stored working directory writes the
  // directory through to the browser's storage first; a full quota fails the
  // close as a full disk, and the storage keeps what it held before.
  fd_close__deps: ['$FS', '$SYSCALLS', '$kelmorSyncErrno'],
  fd_close__sig: 'ii',
  fd_close: function(fd) {
    return Asyncify.handleSleep(function(wakeUp) {
      var store = Module['kelmorStore'];
      var written = false;
      try {
        var stream = SYSCALLS.getStreamFromFD(fd);
        written = (stream.flags & 3) !== 0 && store &&
                  store.holds(stream.path);
        FS.close(stream);
      } catch (e) {
        if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        wakeUp(e.errno);
        return;
      }
      if (!written) { wakeUp(0); return; }
      store.sync().then(function() { wakeUp(0); }, function(error) {
        wakeUp(kelmorSyncErrno(error));
      });
    });
  },

  // fsync goes through the page's store like every other write: a tab that
  // only reads the store, or a file outside it, has nothing to write.
  fd_sync__deps: ['$FS', '$SYSCALLS', '$kelmorSyncErrno'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return Asyncify.handleSleep(function(wakeUp) {
      var store = Module['kelmorStore'];
      var stream;
      try {
        stream = SYSCALLS.getStreamFromFD(fd);
      } catch (e) {
        if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        wakeUp(e.errno);
        return;
      }
      if (!store || !store.holds(stream.path)) { wakeUp(0); return; }
      store.sync().then(function() { wakeUp(0); }, function(error) {
        wakeUp(kelmorSyncErrno(error));
      });
    });
  },

  // A rename in the stored working directory is written through before the
  // program goes on. When the storage refuses it, both names are put back
  // as they were (the storage still holds them so) and the rename fails.
  __syscall_rename__deps: ['$FS', '$SYSCALLS', '$kelmorSyncErrno'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return Asyncify.handleSleep(function(wakeUp) {
      var store = Module['kelmorStore'];
      var from, to, old = null;
      try {
        from = SYSCALLS.getStr(oldpath);
        to = SYSCALLS.getStr(newpath);
        var held = store && (store.holds(from) || store.holds(to));
        if (held && FS.analyzePath(to).exists && FS.isFile(FS.stat(to).mode)) {
          old = {data: FS.readFile(to), mode: FS.stat(to).mode};
        }
        FS.rename(from, to);
        if (!held) { wakeUp(0); return; }
      } catch (e) {
        if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        wakeUp(-e.errno);
        return;
      }
      store.sync().then(function() {
        if (Module['kelmorRenamed']) Module['kelmorRenamed'](to);
        wakeUp(0);
      }, function(error) {
        try {
          FS.rename(to, from);
          if (old) {
            FS.writeFile(to, old.data);
            FS.chmod(to, old.mode);
          }
        } catch (e) {}
        wakeUp(-kelmorSyncErrno(error));
      });
    });
  },
});

mergeInto(LibraryManager.library, {
  // The page's mouse, key, touch and resize events go to `host`
  // (web_host.cc's kelmor_on_*), presses on the canvas, moves and releases
  // anywhere in the document, keys anywhere in the window; an event whose
  // handler says so has its default action prevented. Coordinates are
  // whole client pixels, a key name at most 31 bytes of UTF-8; a touch
  // event's changed touches go in order of their identifiers, 32 at most.
  $kelmorListeners: [],
  kelmor_listen__deps: ['$kelmorListeners'],
  kelmor_listen: function(host) {
    var canvas = Module['canvas'];
    var key = _malloc(32);
    var touches = _malloc(4 * 3 * 32);
    function listen(target, type, handler, capture) {
      target.addEventListener(type, handler, capture);
      kelmorListeners.push([target, type, handler, capture]);
    }
    // The answer's bits: 1 prevent the default action, 2 the pointer is off
    // the picture, where the page's own cursor shows (a drag the canvas
    // captured included).
    function mouse(type) {
      return function(e) {
        var answer =
            _kelmor_on_mouse(host, type, e.button, e.clientX, e.clientY);
        if (answer & 1) e.preventDefault();
        var cursor = answer & 2 ? 'auto' : '';
        if (canvas.style.cursor !== cursor) canvas.style.cursor = cursor;
      };
    }
    function touch(type) {
      return function(e) {
        var changed = Array.prototype.slice.call(e.changedTouches, 0, 32);
        changed.sort(function(a, b) { return a.identifier - b.identifier; });
        changed.forEach(function(t, i) {
          HEAP32.set([t.identifier, t.clientX, t.clientY],
                     (touches >> 2) + 3 * i);
        });
        if (_kelmor_on_touch(host, type, touches, changed.length)) {
          e.preventDefault();
        }
      };
    }
    // A press on the canvas captures the pointer until its release: the
    // browser then takes the canvas for the target of every move instead of
    // looking for what is under the pointer each time.
    listen(canvas, 'pointerdown', function(e) {
      canvas.setPointerCapture(e.pointerId);
    }, true);
    listen(canvas, 'mousedown', mouse(0), true);
    listen(document, 'mousemove', mouse(1), true);
    listen(document, 'mouseup', mouse(2), true);
    listen(window, 'keydown', function(e) {
      stringToUTF8(e.key || '', key, 32);
      if (_kelmor_on_key(host, key, (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) |
                                    (e.metaKey ? 4 : 0) | (e.repeat ? 8 : 0))) {
        e.preventDefault();
      }
    }, true);
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(
        function(type, i) { listen(canvas, type, touch(i), true); });
    listen(window, 'resize', function(e) {
      if (e.target === window) _kelmor_on_resize(host);
    }, false);
    listen(document, 'scroll', function() { canvas.kelmorOrigin = null; },
           true);
  },

  // Takes away every listener kelmor_listen added.
  kelmor_unlisten__deps: ['$kelmorListeners'],
  kelmor_unlisten: function() {
    kelmorListeners.splice(0).forEach(function(l) {
      l[0].removeEventListener(l[1], l[2], l[3]);
    });
  },

  // Makes the pictures in `dir` whole (cmake/pack_picture.py packs them):
  // each is padded with zero bytes to `size`, and every .PAL file but
  // `first` is taken as its exclusive or with the padded `first`. The
  // directory is the runtime's memory file system, whose files' bytes are
  // replaced as they stand.
  kelmor_unpack_pictures: function(dir, first, size) {
    var files = FS.lookupPath(UTF8ToString(dir)).node.contents;
    first = UTF8ToString(first);
    var base = new Uint8Array(size);
    base.set(files[first].contents.subarray(0, files[first].usedBytes));
    Object.keys(files).forEach(function(name) {
      var node = files[name];
      var packed = node.contents.subarray(0, node.usedBytes);
      var page = name !== first && /\.PAL$/.test(name);
      var whole = page ? base.slice() : new Uint8Array(size);
      for (var i = 0; i < packed.length; ++i) whole[i] ^= packed[i];
      node.contents = whole;
      node.usedBytes = size;
    });
  },

  kelmor_take_request: function() {
    var queue = Module['kelmorRequests'];
    if (!queue || queue.length === 0) return 0;
    var text = queue.shift();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  },

  kelmor_say: function(text) {
    if (Module['say']) Module['say'](UTF8ToString(text));
  },

  // Sleeps until the browser has decoded the PNG file in `bytes` into
  // `rgba` as it stands in the file: no colour conversion, straight alpha.
  // Wakes with 1, or 0 when it cannot decode it or the size is another.
  kelmor_decode_png: function(bytes, size, rgba, width, height) {
    return Asyncify.handleSleep(function(wakeUp) {
      var file = new Blob([HEAPU8.slice(bytes, bytes + size)],
                          {type: 'image/png'});
      createImageBitmap(file, {colorSpaceConversion: 'none',
                               premultiplyAlpha: 'none'}).then(function(bitmap) {
        if (bitmap.width !== width || bitmap.height !== height) {
          bitmap.close();
          wakeUp(0);
          return;
        }
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        HEAPU8.set(context.getImageData(0, 0, width, height).data, rgba);
        wakeUp(1);
      }, function() { wakeUp(0); });
    });
  },

  // The time-lapse (timelapse_page.cc), encoded by the page as it comes.
  kelmor_timelapse_begin: function(width, height, palette) {
    var lapse = Module['timelapse'];
    if (lapse) lapse.begin(width, height, HEAPU8.slice(palette, palette + 768));
  },

  kelmor_timelapse_frame: function(left, top, width, height, pixels, delay) {
    var lapse = Module['timelapse'];
    if (lapse) {
      lapse.frame(left, top, width, height,
                  HEAPU8.subarray(pixels, pixels + width * height), delay);
    }
  },

  kelmor_timelapse_progress: function(done, total) {
    var lapse = Module['timelapse'];
    if (lapse) lapse.progress(done, total);
  },

  kelmor_timelapse_end: function() {
    var lapse = Module['timelapse'];
    if (lapse) lapse.end();
  },

  kelmor_timelapse_failed: function(why) {
    var lapse = Module['timelapse'];
    if (lapse) lapse.failed(UTF8ToString(why));
  },

  kelmor_offer_download: function(path, name) {
    if (Module['offerDownload']) {
      Module['offerDownload'](UTF8ToString(path), UTF8ToString(name));
    }
  },
});
