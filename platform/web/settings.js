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
// A setting may take what its own test passes (`valid`), give the address a
// value of its own making (`address`), or share another's address option
// (`param`: the steering keys' names go in `steer-keys`).
//
// An option setting is also one of the program's address options: the
// stored value goes to the program as `?NAME=VALUE` (`?NAME` for true)
// unless the address names it itself, so the address always wins. Each
// control of the page's Settings box, `setting-NAME`, shows its setting as
// the program starts with it (the address's value, else the stored one) and
// sets it from the next start; a setting the player sets is no longer
// taken from the address.

var VorkySettings = {
  PREFIX: 'setting:',
  known: {},

  define: function (name, fallback, how) {
    how = how || {};
    VorkySettings.known[name] = { fallback: fallback, option: !!how.option, values: how.values || null, listeners: [],
      test: how.valid || null, address: how.address || null, param: how.param || name };
  },

  valid: function (name, value) {
    var s = VorkySettings.known[name];
    if (!s || value === null || value === undefined) return false;
    if (typeof value !== typeof s.fallback) return false;
    if (s.test) return s.test(value);
    if (s.values) return s.values.indexOf(value) >= 0;
    if (typeof value === 'number') return isFinite(value);
    return true;
  },

  // The value the player stored, or undefined where none was (or it is not one the setting takes).
  stored: function (name) {
    var value;
    try { value = JSON.parse(VorkyStorage.get(VorkySettings.PREFIX + name)); } catch (e) {}
    return VorkySettings.valid(name, value) ? value : undefined;
  },

  get: function (name) {
    var s = VorkySettings.known[name];
    if (!s) return undefined;
    var value = VorkySettings.stored(name);
    return value !== undefined ? value : s.fallback;
  },

  set: function (name, value) {
    var s = VorkySettings.known[name];
    if (!s || !VorkySettings.valid(name, value)) return false;
    VorkyStorage.set(VorkySettings.PREFIX + name, JSON.stringify(value));
    s.listeners.forEach(function (fn) { fn(value); });
    return true;
  },

  on: function (name, fn) { VorkySettings.known[name].listeners.push(fn); },

  // "a,d", "LB, rb": two different names of the list (or, with `single`, a
  // letter or a digit), with a comma between, in either case, as the
  // program takes them.
  pair: function (text, names, single) {
    var words = text.toLowerCase().split(',').map(function (w) { return w.trim(); });
    var known = function (w) { return names.indexOf(w) >= 0 || (single && /^[a-z0-9]$/.test(w)); };
    return words.length === 2 && words[0] !== words[1] && known(words[0]) && known(words[1]);
  },

  // An address's part decoded ("a%2Cd" is "a,d"); one that is not well
  // encoded ("%zz") as it is, for the program to refuse in its own words.
  decoded: function (text) {
    try { return decodeURIComponent(text); } catch (e) { return text; }
  },

  // The value the page's address gives an option setting, or undefined. A
  // setting that shares another's option has the fallback where the option
  // carries nothing it takes.
  fromAddress: function (name) {
    var s = VorkySettings.known[name];
    if (!s || !(s.option || s.param !== name)) return undefined;
    var found;
    location.search.replace(/^\?/, '').split('&').forEach(function (p) {
      var eq = p.indexOf('=');
      if ((eq < 0 ? p : p.slice(0, eq)) !== s.param) return;
      var text = eq < 0 ? null : VorkySettings.decoded(p.slice(eq + 1));
      found = typeof s.fallback === 'boolean' ? text === null || text !== 'false' :
        typeof s.fallback === 'number' ? Number(text) : text;
      if (s.param !== name && !VorkySettings.valid(name, found)) found = s.fallback;
    });
    return VorkySettings.valid(name, found) ? found : undefined;
  },
  // What the program starts with: the address's value, else the stored one.
  now: function (name) {
    var given = VorkySettings.fromAddress(name);
    return given !== undefined ? given : VorkySettings.get(name);
  },
  // The value the player or the address chose, or undefined where neither did.
  chosen: function (name) {
    var given = VorkySettings.fromAddress(name);
    return given !== undefined ? given : VorkySettings.stored(name);
  },
  // The player's choice: stored, and the address no longer names it, so
  // that the next start (a reload too) has it.
  choose: function (name, value) {
    if (!VorkySettings.valid(name, value)) return false;
    var param = VorkySettings.known[name].param;
    // The settings that share the option keep what the program started with.
    Object.keys(VorkySettings.known).forEach(function (other) {
      if (other !== name && VorkySettings.known[other].param === param) VorkySettings.set(other, VorkySettings.now(other));
    });
    var parts = location.search.replace(/^\?/, '').split('&').filter(function (p) {
      return p !== '' && p.split('=')[0] !== param;
    });
    history.replaceState(history.state, '', location.pathname + (parts.length ? '?' + parts.join('&') : '') + location.hash);
    return VorkySettings.set(name, value);
  },

  bind: function (element, name) {
    var checkbox = element.type === 'checkbox';
    var show = function (value) { if (checkbox) element.checked = value; else element.value = String(value); };
    show(VorkySettings.now(name));
    element.addEventListener('change', function () {
      var fallback = VorkySettings.known[name].fallback;
      var value = checkbox ? element.checked : typeof fallback === 'number' ? Number(element.value) : element.value;
      if (!VorkySettings.choose(name, value)) show(VorkySettings.now(name));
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
      if (s.address) value = s.address(value);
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
VorkySettings.define('lang', 'fi', { option: true, values: VorkyNames.LANGUAGES });
VorkySettings.define('look', 'plain', { option: true, values: VorkyNames.LOOKS });
// The steering keys on or off, and which two (none named: Left/Z, Right/X),
// both in the address's steer-keys.
VorkySettings.define('steer-keys', false, { option: true, address: function (on) {
  var keys = VorkySettings.get('steer-key-names');
  return on && keys !== '' ? keys : on;
} });
VorkySettings.define('steer-key-names', '', { param: 'steer-keys', valid: function (keys) {
  return keys === '' || VorkySettings.pair(keys, VorkyNames.STEER_KEYS, true);
} });
// The gamepads' two buttons, none named for the shoulders, triggers and d-pad.
VorkySettings.define('pad-buttons', '', { option: true, valid: function (buttons) {
  return buttons === '' || VorkySettings.pair(buttons, VorkyNames.PAD_BUTTONS, false);
} });
VorkySettings.define('sticky-buttons', false, { option: true });
// The Ghost box (ghost.js), which shows and hides the ghost at once.
VorkySettings.define('ghost', false);
