// The page's settings, remembered in the browser's storage (beside the
// list, under "vorky:setting:NAME", through storage.js), in one place for
// every control on the page. A setting is defined once, with its default:
//
//   VorkySettings.define('ghost', false);              // a value of the page's own
//   VorkySettings.define('palette', 'standard', { option: true, values: [...] });
//   VorkySettings.get('ghost'); VorkySettings.set('ghost', true);
//   VorkySettings.on('ghost', function (value) { ... });  // after each change
//   VorkySettings.bind(element, 'ghost');  // a checkbox, a select or a text field shows and sets it
//
// An option setting is also one of the program's address options: the
// stored value goes to the program as `?NAME=VALUE` (`?NAME` for true)
// unless the address names it itself, so the address always wins. Each
// control of the page's Settings box, `setting-NAME`, shows and sets its
// setting, from the next start.

var VorkySettings = {
  PREFIX: 'setting:',
  known: {},

  define: function (name, fallback, how) {
    how = how || {};
    VorkySettings.known[name] = { fallback: fallback, option: !!how.option, values: how.values || null, listeners: [] };
  },

  valid: function (name, value) {
    var s = VorkySettings.known[name];
    if (!s || value === null || value === undefined) return false;
    if (typeof value !== typeof s.fallback) return false;
    if (s.values) return s.values.indexOf(value) >= 0;
    if (typeof value === 'number') return isFinite(value);
    return true;
  },

  get: function (name) {
    var s = VorkySettings.known[name];
    if (!s) return undefined;
    var value;
    try { value = JSON.parse(VorkyStorage.get(VorkySettings.PREFIX + name)); } catch (e) { value = null; }
    return VorkySettings.valid(name, value) ? value : s.fallback;
  },

  set: function (name, value) {
    var s = VorkySettings.known[name];
    if (!s || !VorkySettings.valid(name, value)) return false;
    VorkyStorage.set(VorkySettings.PREFIX + name, JSON.stringify(value));
    s.listeners.forEach(function (fn) { fn(value); });
    return true;
  },

  on: function (name, fn) { VorkySettings.known[name].listeners.push(fn); },

  bind: function (element, name) {
    var checkbox = element.type === 'checkbox';
    var show = function (value) { if (checkbox) element.checked = value; else element.value = String(value); };
    show(VorkySettings.get(name));
    element.addEventListener('change', function () {
      var fallback = VorkySettings.known[name].fallback;
      var value = checkbox ? element.checked : typeof fallback === 'number' ? Number(element.value) : element.value;
      if (!VorkySettings.set(name, value)) show(VorkySettings.get(name));
    });
    VorkySettings.on(name, show);
  },

  // The Settings box: each control bound to its setting, and the note that
  // a change counts from the next start.
  startBox: function () {
    Object.keys(VorkySettings.known).forEach(function (name) {
      var control = document.getElementById('setting-' + name);
      if (!control) return;
      VorkySettings.bind(control, name);
      control.addEventListener('change', function () { document.getElementById('settings-note').hidden = false; });
    });
  },

  // The address's options, then the stored option settings it does not name.
  query: function (search) {
    var parts = search.replace(/^\?/, '').split('&').filter(function (p) { return p !== ''; });
    var named = parts.map(function (p) { return p.split('=')[0]; });
    Object.keys(VorkySettings.known).forEach(function (name) {
      var s = VorkySettings.known[name];
      if (!s.option || named.indexOf(name) >= 0) return;
      var value = VorkySettings.get(name);
      if (value === s.fallback) return;
      if (value === true) parts.push(name);
      else if (value !== false) parts.push(name + '=' + encodeURIComponent(String(value)));
    });
    return parts.join('&');
  },
};

VorkySettings.define('palette', 'standard', { option: true, values: ['standard', 'deuteranopia', 'protanopia', 'tritanopia'] });
VorkySettings.define('text', 'vga', { option: true, values: ['vga', 'square'] });
VorkySettings.define('delay-unit', 1000, { option: true, values: [250, 500, 750, 1000, 1250, 1500, 2000] });
VorkySettings.define('mute', false, { option: true });
VorkySettings.define('lang', 'fi', { option: true, values: ['fi', 'en'] });
VorkySettings.define('steer-keys', false, { option: true });
// The Ghost box (ghost.js), which shows and hides the ghost at once.
VorkySettings.define('ghost', false);
