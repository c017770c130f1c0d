// Run under node, the headless game reads its settings (HEXGUN_ASSETS, HEXGUN_FONT) from the
// real environment, as the desktop binary does.
Module.preRun = (Module.preRun || []).concat([() => Object.assign(ENV, process.env)]);
