// The page's gamepads and the steering keys' releases (page_bridge.cpp calls
// VorkyPads.start). The Gamepad API has no events for buttons, so while a
// gamepad is connected its buttons are read once an animation frame; the
// program turns each pad's buttons into the two mouse buttons, by the pad
// buttons the player chose (_vorky_pad_buttons), and holds their union
// (_vorky_gamepads). With no gamepad connected nothing is polled.

var VorkyPads = {
  held: 0,       // the buttons last told to the program
  polling: false,

  start: function () {
    var P = VorkyPads;
    window.addEventListener('keyup', P.onKeyUp, true);
    window.addEventListener('gamepadconnected', P.poll);
    window.addEventListener('gamepaddisconnected', P.poll);
    // The program lets go of every button when the page loses the focus;
    // what the pads still hold is told again at the next poll.
    window.addEventListener('blur', function () { P.held = 0; });
    P.poll();
  },

  pads: function () {
    try { return navigator.getGamepads ? navigator.getGamepads() : []; } catch (e) { return []; }
  },

  // The standard layout's first 16 buttons, a bit each in their order (6
  // and 7, the triggers, go by how far they are pressed).
  buttonsOf: function (pad) {
    var b = pad.buttons || [];
    var pressed = 0;
    for (var i = 0; i < 16; ++i) if (i !== 6 && i !== 7 && b[i] && b[i].pressed) pressed |= 1 << i;
    var value = function (i) { return b[i] ? +b[i].value || (b[i].pressed ? 1 : 0) : 0; };
    return _vorky_pad_buttons(pressed, value(6), value(7));
  },

  poll: function () {
    var P = VorkyPads;
    var pads = P.pads();
    var held = 0, any = false;
    for (var i = 0; i < pads.length; ++i) {
      if (!pads[i] || pads[i].connected === false) continue;
      any = true;
      held |= P.buttonsOf(pads[i]);
    }
    if (held !== P.held) {
      P.held = held;
      _vorky_gamepads(held);
      VorkyPage.inputCame();
    }
    // On while a pad is connected (and the frame that lets go of the last).
    if (any) {
      if (!P.polling) {
        P.polling = true;
        requestAnimationFrame(function () { P.polling = false; P.poll(); });
      }
    }
  },

  onKeyUp: function (e) {
    if (VorkyPage.ended) return;
    stringToUTF8(e.key || '', _vorky_key_buffer(), 64);
    stringToUTF8(e.code || '', _vorky_code_buffer(), 64);
    if (_vorky_key_up()) {
      e.preventDefault();
      e.stopPropagation();
    }
  },
};
