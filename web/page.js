// The page around the game: turns the URL's parameters into the game's
// command line (index.html?autoplay&levels=1 is `cyclone --autoplay --levels
// 1`), prints what the desktop prints to the console, keeps the data folder
// in the browser's storage (IndexedDB), and asks for full screen on the
// first tap where the browser allows it.
'use strict';

// Where the game's data folder is in the page's file system: $HOME is
// /home/web_user there, and the game keeps its store in
// $HOME/.local/share/CycloneCity.
const cycloneDataFolder = '/home/web_user/.local/share/CycloneCity';
// What the page cannot do: write a screenshot file, or read a folder of the
// machine (the content is the one packed with the page).
const cycloneRefused = new Set(['screenshot', 'data-dir', 'content', 'record', 'input',
  'frame-times', 'headless']);

function cycloneArguments(search) {
  const args = [];
  for (const [name, value] of new URLSearchParams(search)) {
    if (cycloneRefused.has(name)) {
      console.warn('cyclone page: ?' + name + ' is not available in the browser; ignored');
      continue;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  return args;
}

let cycloneSyncing = false;
let cycloneSyncAgain = false;

var Module = {
  arguments: cycloneArguments(location.search),
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  preRun: [() => {
    // The page's canvas is the program's display: it opens its window there
    // as the desktop's does when DISPLAY is set.
    Module.ENV.DISPLAY = 'page';
    // The store's folder, filled from IndexedDB before the game starts.
    Module.FS.mkdirTree(cycloneDataFolder);
    Module.FS.mount(Module.FS.filesystems.IDBFS, {}, cycloneDataFolder);
    Module.addRunDependency('cyclone-store');
    Module.FS.syncfs(true, (error) => {
      if (error) console.error('cyclone: cannot read the saved progress: ' + error);
      Module.removeRunDependency('cyclone-store');
    });
  }],
  onRuntimeInitialized: () => { document.getElementById('status').remove(); },
  // The game asks after every commit that wrote something, and the page when
  // it is hidden or left. One sync at a time; a request during one runs after.
  cycloneSyncStore: () => {
    if (cycloneSyncing) { cycloneSyncAgain = true; return; }
    cycloneSyncing = true;
    Module.FS.syncfs(false, (error) => {
      cycloneSyncing = false;
      if (error) {
        console.error('cyclone: progress not saved: the browser\'s storage refused it (' +
                      error + '); the game saves again by itself');
      } else {
        console.log('cyclone page: progress saved');
      }
      if (cycloneSyncAgain) { cycloneSyncAgain = false; Module.cycloneSyncStore(); }
    });
  },
};

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && Module.FS) Module.cycloneSyncStore();
});
window.addEventListener('pagehide', () => { if (Module.FS) Module.cycloneSyncStore(); });
window.addEventListener('error', (event) => {
  console.error('cyclone page: uncaught ' + (event.error && event.error.stack || event.message));
});

// Full screen on the first tap, where the browser allows it (a phone's).
document.getElementById('canvas').addEventListener('touchend', () => {
  const page = document.documentElement;
  if (!document.fullscreenElement && page.requestFullscreen && matchMedia('(pointer: coarse)').matches)
    page.requestFullscreen().catch(() => {});
}, { once: true });
