// Who is signed in decides what the application shows: "Loading…" while the who-am-I entry has
// no answer yet (neither restored nor fetched), the sign-in screen for nobody, the frame for a
// user. When the service says the session is gone, the preference sync is reset so the next
// account neither inherits nor overwrites this one's preferences.

import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { queries } from "../../data";
import type { User } from "../../protocol";
import { resetServerPrefs } from "../../services/settings";
import AuthPage from "../../account/AuthPage";
import { Frame } from "../layout/Frame";
import { forgetHydratedUser } from "../layout/SignedInEffects";
import { LoadingScreen } from "./LoadingScreen";

/** While the session cannot be read and nothing was restored, ask again now and then. */
const ME_RETRY_MS = 5_000;

export function SignedInGate() {
  const me = useQuery({
    ...queries.me(),
    // A restored answer paints at once, but the session is always checked again on start.
    refetchOnMount: "always",
    refetchInterval: (query) =>
      query.state.status === "error" && query.state.data === undefined ? ME_RETRY_MS : false,
  });
  const user: User | null | undefined = me.data;
  const previous = useRef(user);

  useEffect(() => {
    if (previous.current && user === null) {
      resetServerPrefs();
      forgetHydratedUser();
    }
    previous.current = user;
  }, [user]);

  if (user === undefined) return <LoadingScreen />;
  if (user === null) return <AuthPage />;
  return <Frame user={user} />;
}
