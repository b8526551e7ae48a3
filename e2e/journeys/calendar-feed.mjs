// The feed the calendar journeys read, and what each viewer's zone must show of it.
//
// Built around the next European spring-forward Sunday T (the last Sunday of March, at least two
// weeks ahead): a weekly meeting "Team sync" (Tuesdays 10:00 in Berlin) with the Tuesday before
// T cancelled and the Tuesday after T moved to Wednesday 15:00, a call held in New York time
// ("New York call", Tuesdays and Thursdays 11:00, so it also meets the United States' own change
// two weeks earlier), and an all-day "Offsite" on the Friday and Saturday after T. Both
// recurring events began weeks ago, so the next days hold some of them too.

const DAY = 86_400_000;

/** A calendar date as a UTC midnight (only its date parts are used). */
const date = (y, m, d) => new Date(Date.UTC(y, m - 1, d));
const plus = (d, n) => new Date(d.getTime() + n * DAY);
const ymd = (d) =>
  `${d.getUTCFullYear()}${String(d.getUTCMonth() + 1).padStart(2, "0")}${String(d.getUTCDate()).padStart(2, "0")}`;

function lastSundayOfMarch(year) {
  const d = date(year, 3, 31);
  return plus(d, -d.getUTCDay());
}

/** The offset (ms) of `zone` from UTC at instant `ms`. */
function zoneOffset(ms, zone) {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
    })
      .formatToParts(new Date(ms))
      .map((p) => [p.type, p.value]),
  );
  const asUtc = Date.UTC(+parts.year, +parts.month - 1, +parts.day, +parts.hour, +parts.minute, +parts.second);
  return asUtc - ms;
}

/** The instant of a wall-clock time in `zone`. */
export function wallToInstant(day, hour, minute, zone) {
  const guess = Date.UTC(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate(), hour, minute);
  const first = guess - zoneOffset(guess, zone);
  return new Date(guess - zoneOffset(first, zone));
}

/** How `zone` writes an instant: its date key ("2026-03-25") and clock ("15:00"). */
export function seenIn(instant, zone) {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
    })
      .formatToParts(instant)
      .map((p) => [p.type, p.value]),
  );
  return { key: `${parts.year}-${parts.month}-${parts.day}`, clock: `${parts.hour}:${parts.minute}` };
}

export function buildFeed(now = new Date()) {
  let year = now.getUTCFullYear();
  if (lastSundayOfMarch(year).getTime() < now.getTime() + 14 * DAY) year += 1;
  const T = lastSundayOfMarch(year);
  // Tuesdays and the weeks before today, for the rules' first occurrence.
  const today = date(now.getUTCFullYear(), now.getUTCMonth() + 1, now.getUTCDate());
  const firstTuesday = plus(today, -14 - ((today.getUTCDay() - 2 + 7) % 7));
  const cancelled = plus(T, -5);
  const movedFrom = plus(T, 2);
  const movedTo = plus(T, 3);
  const offsiteFrom = plus(T, 5);

  const lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Tuvo journeys//EN",
    "X-WR-CALNAME:Team",
    "X-APPLE-CALENDAR-COLOR:#2F80ED",
    "BEGIN:VEVENT",
    "UID:team-sync@journeys",
    `DTSTART;TZID=Europe/Berlin:${ymd(firstTuesday)}T100000`,
    `DTEND;TZID=Europe/Berlin:${ymd(firstTuesday)}T103000`,
    "RRULE:FREQ=WEEKLY;BYDAY=TU",
    `EXDATE;TZID=Europe/Berlin:${ymd(cancelled)}T100000`,
    "SUMMARY:Team sync",
    "END:VEVENT",
    "BEGIN:VEVENT",
    "UID:team-sync@journeys",
    `RECURRENCE-ID;TZID=Europe/Berlin:${ymd(movedFrom)}T100000`,
    `DTSTART;TZID=Europe/Berlin:${ymd(movedTo)}T150000`,
    `DTEND;TZID=Europe/Berlin:${ymd(movedTo)}T153000`,
    "SUMMARY:Team sync (moved)",
    "END:VEVENT",
    "BEGIN:VEVENT",
    "UID:ny-call@journeys",
    `DTSTART;TZID=America/New_York:${ymd(firstTuesday)}T110000`,
    `DTEND;TZID=America/New_York:${ymd(firstTuesday)}T120000`,
    "RRULE:FREQ=WEEKLY;BYDAY=TU,TH",
    "SUMMARY:New York call",
    "END:VEVENT",
    "BEGIN:VEVENT",
    "UID:offsite@journeys",
    `DTSTART;VALUE=DATE:${ymd(offsiteFrom)}`,
    `DTEND;VALUE=DATE:${ymd(plus(offsiteFrom, 2))}`,
    "SUMMARY:Offsite",
    "END:VEVENT",
    "END:VCALENDAR",
  ];
  return {
    text: lines.join("\r\n") + "\r\n",
    T,
    year,
    /** Team sync occurrences that must show, two weeks before and one week after T. */
    teamSync: [plus(T, -12), plus(T, 9)].map((d) => wallToInstant(d, 10, 0, "Europe/Berlin")),
    /** The cancelled and the moved-away starts, which must not show. */
    gone: [cancelled, movedFrom].map((d) => wallToInstant(d, 10, 0, "Europe/Berlin")),
    moved: wallToInstant(movedTo, 15, 0, "Europe/Berlin"),
    /** New York calls in the week before and the week of T, across the US change on T−14. */
    nyCalls: [plus(T, -19), plus(T, -10), plus(T, -3), plus(T, 2), plus(T, 4)].map((d) =>
      wallToInstant(d, 11, 0, "America/New_York"),
    ),
    offsite: { first: offsiteFrom, last: plus(offsiteFrom, 1) },
  };
}

export const dateKey = (d) =>
  `${d.getUTCFullYear()}-${String(d.getUTCMonth() + 1).padStart(2, "0")}-${String(d.getUTCDate()).padStart(2, "0")}`;
