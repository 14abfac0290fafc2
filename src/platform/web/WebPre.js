// Runs before the game's main: the data folder is mounted on IndexedDB and read back first,
// so the settings store opens the files of the last visit (platform/web/WebStorage).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('velmora-storage');
  FS.syncfs(true, function (err) {
    Module.velmoraStorageLoaded = !err;
    if (err) console.warn('storage: IndexedDB not read: ' + err);
    removeRunDependency('velmora-storage');
  });
});
