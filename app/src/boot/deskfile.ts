// A second document mirror for hosts that offer an object `__faDesk` with an operation `save`.
// This host hands documents over through the start-up script instead, so here it stays inactive.
(function deskfile() {
  const w = window as unknown as {
    __faDesk?: { save?: (text: string) => unknown };
    __FA_OFFLINE?: { site?: string };
  };
  const desk = w.__faDesk;
  if (!desk || typeof desk.save !== 'function') return;
  const key = 'fa-off-' + (w.__FA_OFFLINE?.site || 'site') + '-data';
  let timer: ReturnType<typeof setTimeout> | undefined;
  let last = '';
  const push = () => {
    try {
      const text = localStorage.getItem(key);
      if (text && text !== last) {
        last = text;
        desk.save!(text);
      }
    } catch {
      /* the mirror is best effort */
    }
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k: string, v: string) {
    setItem.call(this, k, v);
    if (k === key) {
      clearTimeout(timer);
      timer = setTimeout(push, 600);
    }
  };
})();
