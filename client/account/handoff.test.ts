import { loopbackAddress, parseHandoff } from "./handoff";

describe("handoff address", () => {
  test.each([
    ["?provider=google&port=50123&state=abc", { provider: "google", port: "50123", state: "abc" }],
    ["?provider=apple&port=1", { provider: "apple", port: "1", state: null }],
    ["?provider=github&port=50123", { provider: null, port: "50123", state: null }],
    ["?provider=google&port=5012a", { provider: "google", port: null, state: null }],
    ["?provider=google&port=123456", { provider: "google", port: null, state: null }],
    ["?provider=Google&port=80", { provider: null, port: "80", state: null }],
    ["", { provider: null, port: null, state: null }],
  ])("%s", (search, expected) => {
    expect(parseHandoff(search)).toEqual(expected);
  });
});

describe("loopback address", () => {
  test("a token with a name, in form encoding, with the state echoed", () => {
    expect(
      loopbackAddress("5000", "f00d", { kind: "token", idToken: "a.b.c", name: "Ada Lovelace" }),
    ).toBe("http://127.0.0.1:5000/?id_token=a.b.c&name=Ada+Lovelace&state=f00d");
  });

  test("a token without a name", () => {
    expect(loopbackAddress("5000", null, { kind: "token", idToken: "t", name: null })).toBe(
      "http://127.0.0.1:5000/?id_token=t",
    );
  });

  test("a cancellation", () => {
    expect(loopbackAddress("80", "s", { kind: "cancelled" })).toBe(
      "http://127.0.0.1:80/?error=cancelled&state=s",
    );
  });

  test("a failure carries its message percent-encoded", () => {
    expect(loopbackAddress("80", "s", { kind: "failed", message: "Popup blocked & closed" })).toBe(
      "http://127.0.0.1:80/?error=Popup%20blocked%20%26%20closed&state=s",
    );
  });
});
