// The page's own words, in English and Finnish, and the page's language that
// chooses between them: the screens' language where the player or the
// address chose one, else the browser's (Finnish for a Finnish browser,
// English for any other). The game's screens are not the page's: they stay
// Finnish until the player chooses otherwise, and the choice on the first
// screen, "suomeksi" or "in English", changes both at once (the program
// starts again with it, which at the title loses nothing). An element with
// data-w="NAME" shows word NAME, with data-w-label its label.

var VorkyWords = {
  lang: 'en',     // the page's language
  screens: 'fi',  // the screens' language, as the program was told it

  // Each word in English, then in Finnish; {0}, {1} are filled in.
  WORDS: {
    loading: ['Loading…', 'Ladataan…'],
    screenLabel: ['Vorky. The keys: U, T and L at the title, 1, 2 or 3 for the processor, Esc after a stage and at the ' +
      'list; the mouse buttons steer. What the screen says is read out.',
      'Vorky. Näppäimet: U, T ja L alussa, prosessorille 1, 2 tai 3, Esc osuuden jälkeen ja listalla; hiiren napit ' +
      'ohjaavat. Ruudun teksti luetaan ääneen.'],
    mirror: ['The text screen', 'Tekstiruutu'],
    tagline: ['A driving game from the DOS days: keep the car off the green.',
      'DOS-ajan ajopeli: pidä auto poissa vihreältä.'],
    language: ['Language', 'Kieli'],
    howtoDesktop: ['Press U to play; hold the left or right mouse button to turn, both for speed.',
      'U aloittaa pelin; hiiren vasen tai oikea nappi pohjassa kääntää, molemmat yhdessä kiihdyttävät.'],
    howtoTouch: ['Tap U to play; hold the left or right half of the picture to turn, both for speed.',
      'Napauta U:ta; sormi kuvan vasemmalla tai oikealla puolella kääntää, molemmat yhdessä kiihdyttävät.'],
    soundNote: ['Sound starts with the first key, click or touch.',
      'Ääni alkaa ensimmäisestä näppäimestä, napsautuksesta tai kosketuksesta.'],
    keys: ['Keys', 'Näppäimet'],
    name: ['Your name', 'Nimi'],
    turn: ['Turn the phone for a bigger picture.', 'Käännä puhelin, niin kuva on isompi.'],
    padLeft: ['◀ left', '◀ vasen'],
    padRight: ['right ▶', 'oikea ▶'],
    pads: ['Steering: hold left or right, both for speed', 'Ohjaus: vasen tai oikea pohjassa, molemmat kiihdyttävät'],
    controls: ['Controls', 'Ohjaimet'],
    helpDesktop: ['Mouse buttons or a gamepad’s shoulders steer · Alt+Enter full screen · F12 screenshot · Ctrl+Pause breaks',
      'Hiiren napit tai peliohjaimen olkanapit ohjaavat · Alt+Enter koko näyttö · F12 kuvakaappaus · Ctrl+Pause keskeyttää'],
    helpTouch: ['In a stage, hold the picture’s left or right half, or the pads below it, to turn, both for speed',
      'Ajaessa sormi kuvan tai sen alla olevan ohjaimen vasemmalla tai oikealla puolella kääntää, molemmat kiihdyttävät'],
    shot: ['Screenshot', 'Kuvakaappaus'],
    full: ['Full screen', 'Koko näyttö'],
    soundOn: ['Sound on', 'Ääni päällä'],
    soundOff: ['Sound off', 'Ääni pois'],
    volume: ['Volume', 'Äänenvoimakkuus'],
    ios: ['Full screen: Share, Add to Home Screen. The ring/silent switch mutes the sound.',
      'Koko näyttö: Jaa, Lisää Koti-valikkoon. Äänettömyyskytkin vaientaa äänen.'],
    download: ['Download Lista.lst', 'Lataa Lista.lst'],
    upload: ['Load Lista.lst…', 'Avaa Lista.lst…'],
    uploadLabel: ['A list file to load', 'Avattava listatiedosto'],
    recording: ['Download the recording', 'Lataa nauhoitus'],
    ghost: ['Ghost', 'Haamu'],
    ghostRace: ['Race a recording…', 'Aja nauhoitusta vastaan…'],
    ghostFile: ['A recording to race', 'Nauhoitus, jota vastaan ajat'],
    guide: ['The players’ guide', 'Pelaajan opas (englanniksi)'],
    settings: ['Settings', 'Asetukset'],
    colours: ['Colours', 'Värit'],
    standard: ['standard', 'tavalliset'],
    text: ['Text', 'Teksti'],
    square: ['square', 'neliö'],
    delayUnit: ['Delay unit', 'Viiveyksikkö'],
    steerKeys: ['Steering keys (Left/Z, Right/X)', 'Ohjausnäppäimet (vasen/Z, oikea/X)'],
    steerKeyNames: ['or the keys (left,right)', 'tai näppäimet (vasen,oikea)'],
    padButtons: ['Gamepad buttons (left,right)', 'Peliohjaimen napit (vasen,oikea)'],
    stickyButtons: ['Sticky buttons (a press holds)', 'Tarttuvat napit (painallus pitää)'],
    look: ['Look', 'Ulkoasu'],
    lookPlain: ['plain', 'tavallinen'],
    lookCrt: ['CRT, scanlines', 'kuvaputki, juovat'],
    nextStart: ['From the next start.', 'Seuraavasta käynnistyksestä.'],
    paused: ['Paused: any key, click or tap goes on.', 'Tauko: mikä tahansa näppäin, napsautus tai napautus jatkaa.'],
    thanks: ['Thanks for playing —', 'Kiitos pelistä —'],
    watched: ['That was the whole run —', 'Ajo on katsottu —'],
    again: ['play again', 'uusi peli'],
    theEnd: ['The end', 'Loppu'],
    stopped: ['The program stopped:', 'Ohjelma pysähtyi:'],
    startAgain: ['Start again', 'Aloita alusta'],
    exitCode: ['exit code {0}', 'paluuarvo {0}'],
    ownGame: ['Play a game of your own', 'Aja oma peli'],
    best: ['The ten best', 'Parhaat'],
    yours: ['(yours)', '(omasi)'],
    noOne: ['No one yet: drive a game, and a good total goes here.', 'Ei vielä ketään: aja peli, niin hyvä tulos tulee tähän.'],
    watch: ['Watch', 'Katso'],
    noRun: ['no run', 'ei ajoa'],
    noRunKept: ['no run kept', 'ajoa ei ole tallessa'],
    share: ['Share', 'Jaa'],
    shareLast: ['Share your last run', 'Jaa viimeisin ajosi'],
    shareText: ['{0}’s run in Vorky: {1} points', 'Kuskin {0} ajo Vorkyssä: {1} pistettä'],
    shareRun: ['A run in Vorky', 'Ajo Vorkyssä'],
    shareLink: ['The link to the run', 'Linkki ajoon'],
    copied: ['Link copied.', 'Linkki kopioitu.'],
    copyThis: ['Copy the link:', 'Kopioi linkki:'],
    watching: ['Watching {0}’s run: {1}', 'Katsot kuskin {0} ajoa: {1}'],
    watchingRun: ['Watching a run', 'Katsot ajoa'],
    damaged: ['The link’s run cannot be played: {0}.', 'Linkin ajoa ei voi katsoa: {0}.'],
    cut: ['it is damaged or cut short', 'linkki on vioittunut tai katkennut'],
    linkTooLarge: ['it is larger than {0}, the most a link carries', 'se on yli {0}, enempää linkki ei kanna'],
    replay: ['Replay', 'Uusinta'],
    replayPause: ['Pause', 'Tauko'],
    replayGoOn: ['Go on', 'Jatka'],
    replayFrame: ['Frame', 'Ruutu'],
    replaySlower: ['Slower', 'Hitaammin'],
    replayFaster: ['Faster', 'Nopeammin'],
    replayNext: ['Next stage', 'Seuraava osuus'],
    replayStageStart: ['Stage start', 'Osuuden alku'],
    replayFromStart: ['From the start', 'Alusta'],
    practiceStage: ['Stage', 'Osuus'],
    practice: ['Practice', 'Harjoittele'],
    practiseAgain: ['Practise', 'Harjoittele'],
    practiceBest: ['Watch the best', 'Katso paras'],
    practiceLeave: ['Play a game', 'Koko peli'],
    noBest: ['No best drive of stage {0} yet: drive it once.', 'Osuudelta {0} ei ole vielä parasta ajoa: aja se kerran.'],
    unreadable: ['Could not read {0}.', 'Tiedostoa {0} ei voitu lukea.'],
    tooLarge: ['{0} is not {1}: it is larger than {2}.', '{0} ei kelpaa ({1}): se on yli {2}.'],
    aList: ['a list file', 'listatiedosto'],
    aRecording: ['a recording', 'nauhoitus'],
    noGame: ['{0} is no recording of a game: {1}', '{0} ei ole pelin nauhoitus: {1}'],
    racing: ['Racing {0} from the next stage on.', 'Ajat nauhoitusta {0} vastaan seuraavasta osuudesta alkaen.'],
    unchecked: ['too long to check', 'liian pitkä tarkistettavaksi'],
    noStorage: ['The browser keeps no storage for this page, so the list cannot be kept here: “{0}” saves it.',
      'Selain ei tallenna tämän sivun tietoja, joten listaa ei voi pitää täällä: ”{0}” tallentaa sen.'],
    notStored: ['The browser would not store {0} (its storage is disabled or full).',
      'Selain ei tallentanut tiedostoa {0} (tallennus on estetty tai täynnä).'],
    listDownloaded: ['The browser would not store {0} (its storage is disabled or full): it is saved as a download ' +
      'instead; keep it, and load it here next time.',
      'Selain ei tallentanut tiedostoa {0} (tallennus on estetty tai täynnä): se ladataan tiedostona; pidä se ' +
      'tallessa ja avaa se täällä ensi kerralla.'],
    noListYet: ['No list yet: it is saved when the program ends.', 'Listaa ei vielä ole: se tallentuu, kun ohjelma päättyy.'],
    listNotStored: ['The browser would not store the list.', 'Selain ei tallentanut listaa.'],
    // The keys the page names itself, whatever the screen says of them.
    esc: ['go on', 'jatka'],
    enter: ['done', 'valmis'],
    backspace: ['delete', 'poista'],
  },

  // Word NAME in the page's language, {0}... replaced by the rest.
  w: function (name) {
    var pair = VorkyWords.WORDS[name];
    var text = pair ? pair[VorkyWords.lang === 'fi' ? 1 : 0] : name;
    for (var i = 1; i < arguments.length; ++i) text = text.split('{' + (i - 1) + '}').join(String(arguments[i]));
    return text;
  },
  // The word in a language of its own ("fi", "en").
  inLanguage: function (name, lang) { return VorkyWords.WORDS[name][lang === 'fi' ? 1 : 0]; },

  start: function () {
    var W = VorkyWords;
    var chosen = VorkySettings.chosen('lang');
    var browser = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    W.screens = chosen || 'fi';
    W.lang = chosen || (/^fi\b/i.test(browser) ? 'fi' : 'en');
    document.documentElement.lang = W.lang;
    W.apply(document);
    var choice = document.getElementById('language');
    if (choice) {
      Array.prototype.forEach.call(choice.querySelectorAll('button'), function (b) {
        b.setAttribute('aria-pressed', b.dataset.lang === W.screens ? 'true' : 'false');
        b.addEventListener('click', function () { W.choose(b.dataset.lang); });
      });
    }
    // A language chosen before the first stage counts at once.
    VorkySettings.on('lang', function () { if (!VorkyPage.begun) location.reload(); });
    document.documentElement.classList.remove('unworded');
  },

  apply: function (root) {
    Array.prototype.forEach.call(root.querySelectorAll('[data-w]'), function (e) { e.textContent = VorkyWords.w(e.dataset.w); });
    Array.prototype.forEach.call(root.querySelectorAll('[data-w-label]'), function (e) {
      e.setAttribute('aria-label', VorkyWords.w(e.dataset.wLabel));
    });
  },

  choose: function (lang) {
    if (lang === VorkyWords.screens && !VorkySettings.fromAddress('lang')) return;
    VorkySettings.choose('lang', lang);
    location.reload();
  },

  // The program tells the screens' language.
  setScreens: function (code) {
    VorkyWords.screens = code;
    VorkyReader.setLanguage(code);
  },
};

if (typeof document !== 'undefined' && document.getElementById('screen')) VorkyWords.start();
