// "Updates": which build runs, and whether a newer one is published where the interface comes from
// (checked once when the page opens, and on request).

import { RefreshCw } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { Button } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";
import {
  RUNNING_BUILD,
  checkForUpdate,
  restartLabel,
  updateReadyText,
  type UpdateCheck,
} from "./updateCheck";

export function UpdatesGroup() {
  const [state, setState] = useState<UpdateCheck | { kind: "checking" }>({ kind: "checking" });
  const run = useCallback(async () => {
    setState({ kind: "checking" });
    setState(await checkForUpdate(RUNNING_BUILD, (progress) => setState(progress)));
  }, []);
  useEffect(() => {
    void run();
  }, [run]);

  const running = RUNNING_BUILD;
  return (
    <SettingsGroup
      id="updates"
      title="Updates"
      hint="Check for and install the latest version"
      icon={RefreshCw}
    >
      <p className="st-text">
        The desktop app updates itself from the network. Check here for the latest version — it
        downloads in the background, then you can restart to finish.
      </p>
      <p className="st-text">
        You're on{" "}
        <strong>
          version {running.version}
          {running.sha ? ` · build ${running.sha}` : ""}
          {running.date ? ` (${running.date})` : ""}
        </strong>
        .
      </p>
      <div className="st-row">
        <p className="st-text" role="status">
          {state.kind === "latest" && "You're on the latest version."}
          {state.kind === "error" && "Couldn't check for updates right now."}
          {state.kind === "downloading" &&
            "A new version is available — downloading in the background…"}
          {state.kind === "ready" && updateReadyText(running, state.next)}
        </p>
        {state.kind === "ready" ? (
          <Button variant="primary" onClick={() => window.location.reload()}>
            {restartLabel(running, state.next)}
          </Button>
        ) : (
          <Button
            onClick={() => void run()}
            disabled={state.kind === "checking" || state.kind === "downloading"}
          >
            {state.kind === "checking" ? "Checking…" : "Check for updates"}
          </Button>
        )}
      </div>
      {state.kind === "ready" && (
        <p className="st-note">
          build {state.next.sha}
          {state.next.date ? ` · ${state.next.date}` : ""}
        </p>
      )}
    </SettingsGroup>
  );
}
