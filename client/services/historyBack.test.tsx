import { act, render } from "@testing-library/react";
import { BACK_IGNORE_MS, useHistoryBackClose } from "./historyBack";

function Overlay({ open, onClose }: { open: boolean; onClose: () => void }) {
  useHistoryBackClose(open, onClose);
  return null;
}

/** jsdom fires popstate asynchronously after history.back(). */
async function settle(ms = 0) {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, ms));
  });
}

describe("useHistoryBackClose", () => {
  it("pushes one entry with the same address on open; Back closes the overlay", async () => {
    const onClose = vi.fn();
    const startLength = history.length;
    const href = location.href;
    render(<Overlay open onClose={onClose} />);
    expect(history.length).toBe(startLength + 1);
    expect(location.href).toBe(href);
    history.back();
    await settle(20);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("removes its entry when closed another way, and that Back closes nothing new", async () => {
    const first = vi.fn();
    const { rerender } = render(<Overlay open onClose={first} />);
    const withEntry = history.state as Record<string, unknown>;
    expect(withEntry.__tuvoOverlay).toBeDefined();

    const second = vi.fn();
    const spy = vi.spyOn(history, "back");
    rerender(<Overlay open={false} onClose={first} />);
    expect(spy).toHaveBeenCalledTimes(1);
    spy.mockRestore();
    // Another overlay opens immediately; the pop caused by the removal must not close it.
    render(<Overlay open onClose={second} />);
    await settle(20);
    expect(first).not.toHaveBeenCalled();
    expect(second).not.toHaveBeenCalled();
  });

  it("leaves history alone when its entry is no longer the newest", () => {
    const { rerender } = render(<Overlay open onClose={() => {}} />);
    history.pushState({ other: true }, "", location.href);
    const spy = vi.spyOn(history, "back");
    rerender(<Overlay open={false} onClose={() => {}} />);
    expect(spy).not.toHaveBeenCalled();
    spy.mockRestore();
  });

  it("with two overlays, Back closes only the newer one", async () => {
    await settle(BACK_IGNORE_MS + 10); // past the pop ignored after the previous test's cleanup
    const older = vi.fn();
    const newer = vi.fn();
    render(<Overlay open onClose={older} />);
    render(<Overlay open onClose={newer} />);
    history.back();
    await settle(20);
    expect(newer).toHaveBeenCalledTimes(1);
    expect(older).not.toHaveBeenCalled();
  });
});
