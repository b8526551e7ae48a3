// What the frame does while a user is known: keep the live updates running (they stop when the
// user is gone and the frame with them), fold the service's preferences over the local ones once
// per user id, and consume the calendar connection result once.

import { useEffect } from "react";
import { useNavigate } from "react-router";
import type { User } from "../../protocol";
import { useRealtimeSync } from "../../data";
import { hydrateServerPrefs } from "../../services/settings";
import { calendarResultToast, takeCalendarResult } from "../calendarResult";
import { toast } from "../../services";

let hydratedFor: string | null = null;

export function SignedInEffects({ user }: { user: User }): null {
  const navigate = useNavigate();
  useRealtimeSync(true);

  useEffect(() => {
    if (hydratedFor === user.id) return;
    hydratedFor = user.id;
    void hydrateServerPrefs();
  }, [user.id]);

  useEffect(() => {
    const result = takeCalendarResult();
    if (!result) return;
    const shown = calendarResultToast(result);
    if (shown.kind === "success") {
      toast.success(shown.message);
      navigate("/calendar");
    } else {
      toast.error(shown.message);
    }
  }, [navigate]);

  return null;
}

/** The user left (signed out by the service): the next user hydrates afresh. */
export function forgetHydratedUser(): void {
  hydratedFor = null;
}
