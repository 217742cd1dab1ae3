// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Just enough of a W3C WebDriver client, over fetch, for WebKitGTK's
// WebKitWebDriver: a session, navigation, scripts, real key and pointer
// input, window size and screenshots. No npm package needed for it.

export const KEYS = { ArrowDown: "\uE015", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowLeft: "\uE012", Enter: "\uE007", Tab: "\uE004" };

export async function webDriverSession(base, capabilities) {
  async function call(method, path, body) {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      // The page's process died under the session: say so, not only what
      // the driver made of it.
      const crashed = /page crash or hang/.test(answer.value?.message ?? "") ? "WebKit's page process crashed or hung: " : "";
      throw new Error(`${crashed}WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    }
    return answer.value;
  }
  const { sessionId } = await call("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
  const at = (path, method = "POST", body = method === "GET" ? undefined : {}) => call(method, `/session/${sessionId}${path}`, body);
  const session = {
    go: (url) => at("/url", "POST", { url }),
    run: (script, ...args) => at("/execute/sync", "POST", { script, args }),
    runAsync: (script, ...args) => at("/execute/async", "POST", { script, args }),
    element: async (css) => Object.values(await at("/element", "POST", { using: "css selector", value: css }))[0],
    click: async (css) => at(`/element/${await session.element(css)}/click`),
    keys: (...keys) =>
      at("/actions", "POST", {
        actions: [{ type: "key", id: "keyboard", actions: keys.flatMap((value) => [
          { type: "keyDown", value }, { type: "keyUp", value }]) }],
      }),
    setSize: (width, height) => at("/window/rect", "POST", { width, height }),
    screenshot: async () => Buffer.from(await at("/screenshot", "GET", undefined), "base64"),
    close: () => call("DELETE", `/session/${sessionId}`),
  };
  return session;
}
