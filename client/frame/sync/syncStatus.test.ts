import { syncStatusText } from "./SyncStatus";

describe("sync-status pill", () => {
  test.each([
    [true, 0, null],
    [false, 0, "Offline"],
    [false, 3, "Offline · 3 pending"],
    [true, 2, "Syncing 2…"],
  ])("online %s with %i pending shows %s", (online, pending, label) => {
    expect(syncStatusText(online, pending)?.label ?? null).toBe(label);
  });

  test("hover texts", () => {
    expect(syncStatusText(false, 0)?.title).toBe(
      "You’re offline. Changes are saved on this device and will sync automatically when you reconnect.",
    );
    expect(syncStatusText(true, 1)?.title).toBe("Syncing your offline changes…");
  });
});
