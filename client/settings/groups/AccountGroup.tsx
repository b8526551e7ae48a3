// "Account": who is signed in, and signing out of this device after a confirmation.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { LogOut, UserRound } from "lucide-react";
import { useState } from "react";
import { queries, signOutAndRestart } from "../../data";
import { isApiError } from "../../protocol";
import { confirm } from "../../services/dialogs";
import { Button } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";

export function AccountGroup() {
  const client = useQueryClient();
  const { data: user } = useQuery(queries.me());
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const signOut = async () => {
    const yes = await confirm({
      title: "Sign out?",
      message: "You will be signed out of this device and returned to the login screen.",
      confirmLabel: "Sign out",
      cancelLabel: "Cancel",
    });
    if (!yes) return;
    setBusy(true);
    setError(null);
    try {
      await signOutAndRestart(client);
    } catch (e) {
      setError(isApiError(e) && e.message ? e.message : "Couldn't sign out. Please try again.");
      setBusy(false);
    }
  };

  return (
    <SettingsGroup
      id="account"
      title="Account"
      hint="Signed in as you — sign out here"
      icon={UserRound}
    >
      <div className="st-row">
        <p className="st-text">
          Signed in as <strong>{user?.email ?? ""}</strong>. Sign out of this device.
        </p>
        <Button icon={LogOut} loading={busy} onClick={() => void signOut()}>
          Sign out
        </Button>
      </div>
      {error && (
        <p className="st-error" role="alert">
          {error}
        </p>
      )}
    </SettingsGroup>
  );
}
