// The page's side of the game, run before it starts: the player's files in the browser's storage,
// sound once the player has touched the page, and the page kept informed of the game's state.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The player's data folder lives in IndexedDB. It is read back whole before the game starts, so the
  // game finds its preferences and save file as it left them.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('toyring-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('toyring: the saved progress could not be read from the browser storage: ' + error);
    }
    removeRunDependency('toyring-storage');
  });
});

// The game replaces its files whole (a temporary file renamed over the old one) in the page's memory
// and asks for this after each frame that replaced one. One sync copies every changed file to
// IndexedDB in one transaction, which the browser commits whole or not at all, so the stored copy is
// always one the game wrote completely. Syncs never overlap: a request during one runs after it.
var toyringStorage = { busy: false, again: false, synced: 0, failed: 0 };
Module.keepFiles = function () {
  if (toyringStorage.busy) {
    toyringStorage.again = true;
    return;
  }
  toyringStorage.busy = true;
  FS.syncfs(false, function (error) {
    toyringStorage.busy = false;
    if (error) {
      toyringStorage.failed++;
      console.error('toyring: the progress could not be stored in the browser: ' + error);
    } else {
      toyringStorage.synced++;
    }
    if (toyringStorage.again) {
      toyringStorage.again = false;
      Module.keepFiles();
    }
  });
};
// True when every change the game made is in the browser's storage.
Module.storageKept = function () {
  return !toyringStorage.busy && !toyringStorage.again;
};

// The player's data folder is out of the player's reach in a browser, so the files the game hands to
// the player leave as downloads: the file as the game wrote it, under the name the game gives it.
Module.offerDownload = function (path, name) {
  try {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/json' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Some browsers start reading the address only after the click has returned.
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 60000);
    return true;
  } catch (error) {
    console.error('toyring: ' + path + ' could not be offered as a download: ' + error);
    return false;
  }
};

// Asks the player for a file through the browser's file chooser, then tells the game (toyring_file_chosen)
// the chosen file's name and how it was taken: 0 read, its bytes put at `keptAt`; 1 larger than
// `largest` bytes, not read; 2 unreadable. The name is passed on to be shown and nothing else.
var toyringChooser = null;
Module.chooseFile = function (keptAt, largest) {
  if (toyringChooser) {
    toyringChooser.remove();
  }
  var input = (toyringChooser = document.createElement('input'));
  input.type = 'file';
  input.accept = '.json,application/json';
  input.style.display = 'none';
  input.addEventListener('change', function () {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) {
      return;
    }
    var tell = function (taken) {
      Module.ccall('toyring_file_chosen', null, ['string', 'number'], [file.name, taken]);
    };
    if (file.size > largest) {
      tell(1);
      return;
    }
    file.arrayBuffer().then(
      function (bytes) {
        try {
          FS.writeFile(keptAt, new Uint8Array(bytes));
          tell(0);
        } catch (error) {
          tell(2);
        }
      },
      function () {
        tell(2);
      }
    );
  });
  document.body.appendChild(input);
  input.click();
};

// Browsers keep sound off until the player acts on the page. SDL hands the context of the sound
// device it opens at the start to this, which resumes it at the first touch, click or key.
function autoResumeAudioContext(context) {
  function resume() {
    if (context.state === 'suspended') {
      context.resume();
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resume, { capture: true, passive: true });
  });
}

// A page that is hidden may be closed without a word: whatever is still waiting goes to storage.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && Module.calledRun) {
    Module.keepFiles();
  }
});
