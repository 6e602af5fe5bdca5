// Runs inside the game's module before the game starts.
//
// The data folder (saves and preferences) lives on IndexedDB: the game's folder
// $XDG_DATA_HOME/hexbreach is /saves/hexbreach, and /saves is an IDBFS mount. The
// saves are read back from IndexedDB before main() runs; after each save the game
// copies the folder back (engine/web/WebFilesSync.cpp).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/saves';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('hexbreach-saves');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window of some browsers) the game still runs; its
    // saves last as long as the page.
    if (error) console.warn('hexbreach: the saved games could not be read back: ' + error);
    removeRunDependency('hexbreach-saves');
  });
});

// Measurements (bench/web/frame): the main-thread milliseconds of the game's last frames
// (performance.now() around each, engine/web/WebMainLoop.cpp), oldest first, at most 1024;
// `since` (a count from Module.framesTimed()) keeps only the frames after it.
Module['framesTimed'] = function () { return Module['_hb_frames_timed'](); };
Module['frameTimes'] = function (since) {
  var end = Module['_hb_frames_timed'](), times = [];
  for (var frame = Math.max(since || 0, end - 1024); frame < end; ++frame) times.push(Module['_hb_frame_ms'](frame));
  return times;
};
