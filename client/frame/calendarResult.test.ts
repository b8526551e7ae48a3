import { calendarResultToast, readCalendarResult } from "./calendarResult";

describe("calendar connection result", () => {
  test("reads the status and reason", () => {
    expect(readCalendarResult("?calendar=error&reason=access_denied&x=1")).toEqual({
      status: "error",
      reason: "access_denied",
    });
    expect(readCalendarResult("?x=1")).toBeNull();
  });

  test.each([
    ["connected", "", "success", "Calendar connected — syncing your events now."],
    ["error", "not-signed-in", "error", "Sign in first, then reconnect the calendar."],
    ["error", "state-mismatch", "error", "The connect link expired — please try again."],
    ["error", "access_denied", "error", "Access was declined. No calendar was connected."],
    [
      "error",
      "connect-failed",
      "error",
      "Couldn't finish connecting the calendar. Please try again.",
    ],
    ["error", "bad-request", "error", "Couldn't finish connecting the calendar. Please try again."],
    [
      "error",
      "token exchange refused",
      "error",
      "Couldn't connect the calendar — token exchange refused",
    ],
    [
      "error",
      "AADSTS12345: something else",
      "error",
      "Couldn't connect the calendar — AADSTS12345: something else",
    ],
    ["error", "", "error", "Couldn't connect the calendar. Please try again."],
  ])("%s / %s shows a %s toast: %s", (status, reason, kind, message) => {
    expect(calendarResultToast({ status, reason })).toEqual({ kind, message });
  });

  test.each(["50020", "500200", "700016", "50194", "900023", "50128", "51004", "50055"])(
    "Microsoft code %s names the code and explains personal accounts",
    (code) => {
      const { kind, message } = calendarResultToast({
        status: "error",
        reason: `AADSTS${code}: The account is not allowed`,
      });
      expect(kind).toBe("error");
      expect(message).toContain(`Microsoft turned this account away (AADSTS${code})`);
      expect(message).toContain("personal Microsoft account");
      expect(message).toContain("administrator");
    },
  );
});
