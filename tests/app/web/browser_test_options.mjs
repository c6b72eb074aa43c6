// Chromium as Debian ships it, for the browser test and the benchmarks: headless, WebGL on the
// CPU (SwiftShader through ANGLE), and kept off the network. Playwright adds --no-sandbox.
export const chromiumOptions = {
  executablePath: process.env.STARBORE_CHROMIUM || '/usr/bin/chromium',
  headless: false,
  args: [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--mute-audio',
  ],
};
