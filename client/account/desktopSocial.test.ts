import { SocialSignInCancelled, desktopSocialSignIn, isCancellation } from "./desktopSocial";

afterEach(() => {
  delete window.__TUVO_HOST__;
});

function hostAnswering(answer: () => Promise<unknown>) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  window.__TUVO_HOST__ = {
    invoke: <T>(command: string, args: Record<string, unknown>) => {
      calls.push([command, args]);
      return answer() as Promise<T>;
    },
  };
  return calls;
}

describe("desktopSocialSignIn", () => {
  test("without the bridge it is unavailable", async () => {
    await expect(desktopSocialSignIn("google")).rejects.toThrow("Desktop sign-in is unavailable");
  });

  test("passes the provider and turns the result into a credential", async () => {
    const calls = hostAnswering(() => Promise.resolve({ id_token: "tok", name: null }));
    await expect(desktopSocialSignIn("apple")).resolves.toEqual({ idToken: "tok", name: null });
    expect(calls).toEqual([["social_login", { provider: "apple" }]]);
  });

  test("a missing name becomes null", async () => {
    hostAnswering(() => Promise.resolve({ id_token: "tok" }));
    await expect(desktopSocialSignIn("google")).resolves.toEqual({ idToken: "tok", name: null });
  });

  test("the rejection cancelled is a cancellation", async () => {
    hostAnswering(() => Promise.reject("cancelled"));
    const failure = await desktopSocialSignIn("google").catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(SocialSignInCancelled);
    expect(isCancellation(failure)).toBe(true);
  });

  test.each([
    ["timed out waiting for sign-in", "timed out waiting for sign-in"],
    [new Error("no token returned"), "no token returned"],
    ["", "Sign-in failed"],
  ])("host rejection %j reaches the error box as %s", async (rejection, message) => {
    hostAnswering(() => Promise.reject(rejection));
    const failure = await desktopSocialSignIn("google").catch((e: unknown) => e);
    expect(isCancellation(failure)).toBe(false);
    expect((failure as Error).message).toBe(message);
  });

  test.each([
    [{ error: "popup_closed_by_user" }, true],
    [{ error: "user_cancelled_authorize" }, true],
    [{ code: "cancelled" }, true],
    [new Error("cancelled"), false],
    ["cancelled", false],
  ])("isCancellation(%j) is %s", (error, expected) => {
    expect(isCancellation(error)).toBe(expected);
  });
});
