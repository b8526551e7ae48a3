// The social providers the service offers, read once when a sign-in screen opens. A failure is
// silent: no social buttons, and password sign-in keeps working.

import { useEffect, useState } from "react";
import { api, type AuthProviders } from "../protocol";

export type ProvidersState =
  | { status: "loading" }
  | { status: "ready"; providers: AuthProviders }
  | { status: "failed"; error: unknown };

export function useAuthProviders(): ProvidersState {
  const [state, setState] = useState<ProvidersState>({ status: "loading" });
  useEffect(() => {
    let live = true;
    api.providers().then(
      (providers) => live && setState({ status: "ready", providers }),
      (error: unknown) => live && setState({ status: "failed", error }),
    );
    return () => {
      live = false;
    };
  }, []);
  return state;
}
