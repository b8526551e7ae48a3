import { answerConfirm, confirm, getConfirmRequest, showText } from "./dialogs";

afterEach(() => {
  const pending = getConfirmRequest();
  if (pending) answerConfirm(pending.id, false);
});

describe("confirm", () => {
  it.each([
    [{ title: "Delete list?", danger: true }, "Delete", "Cancel", "trash"],
    [{ title: "Leave workspace?" }, "Confirm", "Cancel", "circle"],
    [
      {
        title: "Sign out?",
        confirmLabel: "Sign out",
        cancelLabel: "Stay",
        icon: "logout" as const,
      },
      "Sign out",
      "Stay",
      "logout",
    ],
  ])("fills defaults for %o", (options, confirmLabel, cancelLabel, icon) => {
    void confirm(options);
    expect(getConfirmRequest()).toMatchObject({ kind: "confirm", confirmLabel, cancelLabel, icon });
  });

  it("resolves with the answer", async () => {
    const answer = confirm({ title: "Archive?" });
    answerConfirm(getConfirmRequest()!.id, true);
    await expect(answer).resolves.toBe(true);
    expect(getConfirmRequest()).toBeNull();
  });

  it("answers the pending request no when a second one arrives", async () => {
    const first = confirm({ title: "First?" });
    const second = confirm({ title: "Second?" });
    await expect(first).resolves.toBe(false);
    expect(getConfirmRequest()?.title).toBe("Second?");
    answerConfirm(getConfirmRequest()!.id, true);
    await expect(second).resolves.toBe(true);
  });

  it("ignores an answer for a request that was replaced", async () => {
    void confirm({ title: "First?" });
    const staleId = getConfirmRequest()!.id;
    const second = confirm({ title: "Second?" });
    answerConfirm(staleId, true);
    expect(getConfirmRequest()?.title).toBe("Second?");
    answerConfirm(getConfirmRequest()!.id, false);
    await expect(second).resolves.toBe(false);
  });
});

describe("showText", () => {
  it.each([
    [["Copy this link", "https://x/y"], undefined, "https://x/y"],
    [
      ["Copy this link", "Copying was refused.", "https://x/y"],
      "Copying was refused.",
      "https://x/y",
    ],
  ] as const)("takes (title, [message], text): %o", (args, message, text) => {
    void (showText as (...a: string[]) => Promise<void>)(...args);
    expect(getConfirmRequest()).toMatchObject({
      kind: "text",
      title: "Copy this link",
      message,
      text,
      confirmLabel: "Close",
    });
  });

  it("completes when closed", async () => {
    const closed = showText("Token", "abc");
    answerConfirm(getConfirmRequest()!.id, false);
    await expect(closed).resolves.toBeUndefined();
  });
});
