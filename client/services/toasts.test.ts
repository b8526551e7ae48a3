import { ApiError } from "../protocol/request";
import {
  DEFAULT_ERROR_MESSAGE,
  dismiss,
  getToasts,
  resetToastsForTest,
  takeToastAction,
  toast,
  toastError,
} from "./toasts";

beforeEach(() => {
  vi.useFakeTimers();
  resetToastsForTest();
});
afterEach(() => {
  vi.useRealTimers();
});

const messages = () => getToasts().map((t) => t.message);

describe("toast lifetimes", () => {
  it.each([
    ["error", () => toast.error("e"), 6000],
    ["success", () => toast.success("s"), 3500],
    ["info", () => toast.info("i"), 3500],
    ["undo (default ttl)", () => toast.undo("u", () => {}), 5000],
    ["undo (custom ttl)", () => toast.undo("u", () => {}, { ttl: 8000 }), 8000],
  ])("%s stays exactly its time", (_name, show, ttl) => {
    show();
    vi.advanceTimersByTime(ttl - 1);
    expect(getToasts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(getToasts()).toHaveLength(0);
  });

  it("gives increasing ids from 1 and appends new toasts at the bottom", () => {
    expect([toast.info("a"), toast.error("b"), toast.undo("c", () => {})]).toEqual([1, 2, 3]);
    expect(messages()).toEqual(["a", "b", "c"]);
  });
});

describe("de-duplication", () => {
  it("shows one toast for two identical errors and re-arms its timer", () => {
    toast.error("Couldn't save. Please try again.");
    vi.advanceTimersByTime(5000);
    const second = toast.error("Couldn't save. Please try again.");
    expect(getToasts().map((t) => t.id)).toEqual([second]);
    vi.advanceTimersByTime(5999);
    expect(getToasts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(getToasts()).toHaveLength(0);
  });

  it("moves a repeated message to the bottom even across kinds", () => {
    toast.info("same");
    toast.success("other");
    toast.error("same");
    expect(getToasts().map((t) => [t.kind, t.message])).toEqual([
      ["success", "other"],
      ["error", "same"],
    ]);
  });

  it("never merges undo toasts with the same text", () => {
    toast.undo("Task deleted", () => {});
    toast.undo("Task deleted", () => {});
    expect(messages()).toEqual(["Task deleted", "Task deleted"]);
  });

  it("commits an undo toast that a plain toast with its text replaces", () => {
    const onExpire = vi.fn();
    toast.undo("Archived", () => {}, { onExpire });
    toast.info("Archived");
    expect(onExpire).toHaveBeenCalledTimes(1);
    expect(messages()).toEqual(["Archived"]);
  });
});

describe("undo actions and expiry", () => {
  it("runs onExpire when closed, not the action", () => {
    const run = vi.fn();
    const onExpire = vi.fn();
    const id = toast.undo("Task deleted", run, { onExpire });
    dismiss(id);
    expect(onExpire).toHaveBeenCalledTimes(1);
    expect(run).not.toHaveBeenCalled();
  });

  it("runs the action without onExpire when the action is taken", () => {
    const run = vi.fn();
    const onExpire = vi.fn();
    const id = toast.undo("Task deleted", run, { onExpire, label: "Restore" });
    expect(getToasts()[0].action?.label).toBe("Restore");
    takeToastAction(id);
    vi.advanceTimersByTime(10_000);
    expect(run).toHaveBeenCalledTimes(1);
    expect(onExpire).not.toHaveBeenCalled();
    expect(getToasts()).toHaveLength(0);
  });

  it("runs onExpire once when the timer and a close race", () => {
    const onExpire = vi.fn();
    const id = toast.undo("x", () => {}, { onExpire });
    vi.advanceTimersByTime(5000);
    dismiss(id);
    toast.dismiss(id);
    expect(onExpire).toHaveBeenCalledTimes(1);
  });

  it("defaults undo toasts to kind info and label Undo", () => {
    toast.undo("x", () => {});
    toast.undo("y", () => {}, { kind: "success" });
    expect(getToasts().map((t) => [t.kind, t.action?.label])).toEqual([
      ["info", "Undo"],
      ["success", "Undo"],
    ]);
  });

  it("keeps the store working when a callback throws", () => {
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    const id = toast.undo("x", () => {}, {
      onExpire: () => {
        throw new Error("boom");
      },
    });
    expect(() => dismiss(id)).not.toThrow();
    expect(getToasts()).toHaveLength(0);
    spy.mockRestore();
  });
});

describe("toastError", () => {
  it.each([
    ["an Error with a message", new Error("List not found"), undefined, "List not found"],
    ["an ApiError", new ApiError(409, "CONFLICT", "Already shared"), undefined, "Already shared"],
    ["an Error without a message", new Error(""), undefined, DEFAULT_ERROR_MESSAGE],
    [
      "a blank message",
      new Error("   "),
      "Couldn't save. Please try again.",
      "Couldn't save. Please try again.",
    ],
    ["a string", "oops", undefined, DEFAULT_ERROR_MESSAGE],
    ["null", null, "Fallback.", "Fallback."],
    ["a plain object with a message", { message: "Quota reached" }, undefined, "Quota reached"],
    ["an object with a non-text message", { message: 42 }, undefined, DEFAULT_ERROR_MESSAGE],
  ])("for %s shows the right text", (_name, error, fallback, expected) => {
    toastError(error, fallback);
    expect(getToasts().map((t) => [t.kind, t.message])).toEqual([["error", expected]]);
  });
});
