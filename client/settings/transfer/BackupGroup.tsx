// "Backup": the workspace export (JSON), the complete account export, and the re-import of a
// workspace export, merged into the workspace or replacing it.

import { Download, FileJson, HardDriveDownload, Upload } from "lucide-react";
import { useState } from "react";
import { api, isApiError, type DownloadedBytes } from "../../protocol";
import { saveFile } from "../../services/downloads/saveFile";
import { Button, SegmentedControl } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";
import { FilePickButton } from "./FilePickButton";
import { workspaceResultText } from "./importTexts";
import { useImportRun } from "./useImportRun";

type Mode = "merge" | "replace";
const MODES = [
  { value: "merge", label: "Merge" },
  { value: "replace", label: "Replace" },
] as const;

function useDownload(download: () => Promise<DownloadedBytes>, fallback: string) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = async () => {
    setBusy(true);
    setError(null);
    try {
      saveFile(await download());
    } catch (e) {
      setError(isApiError(e) && e.message ? e.message : fallback);
    } finally {
      setBusy(false);
    }
  };
  return { busy, error, run };
}

export function BackupGroup() {
  const workspace = useDownload(
    api.exportWorkspace,
    "Couldn't export the workspace. Please try again.",
  );
  const account = useDownload(api.exportAccount, "Couldn't export your data. Please try again.");
  const [mode, setMode] = useState<Mode>("merge");
  const reimport = useImportRun();

  const importFile = (files: File[]) => {
    const file = files[0];
    if (!file) return;
    void reimport.start(async ({ tracking }) => {
      const data: unknown = JSON.parse(await file.text());
      return workspaceResultText(await api.importWorkspace(data, mode, tracking));
    }, "invalid file");
  };

  return (
    <SettingsGroup
      id="backup"
      title="Backup"
      hint="Export or import your workspace"
      icon={HardDriveDownload}
    >
      <p className="st-text">
        Export your workspace (lists, statuses, tasks) any time and import it into any clean
        account.
      </p>
      <div className="st-actions">
        <Button icon={FileJson} loading={workspace.busy} onClick={() => void workspace.run()}>
          Export JSON
        </Button>
      </div>
      {workspace.error && (
        <p className="st-error" role="alert">
          {workspace.error}
        </p>
      )}
      <p className="st-text">
        Want a complete copy of everything you keep here — account, lists, tasks, notes, time and
        settings — for your records or to take elsewhere? Download it as one JSON file.
      </p>
      <div className="st-actions">
        <Button icon={Download} loading={account.busy} onClick={() => void account.run()}>
          Download all my data
        </Button>
      </div>
      {account.error && (
        <p className="st-error" role="alert">
          {account.error}
        </p>
      )}
      <div className="st-actions">
        <FilePickButton
          label="Import JSON"
          icon={Upload}
          accept="application/json,.json"
          busy={reimport.busy}
          onFiles={importFile}
        />
        <SegmentedControl<Mode>
          label="Import mode"
          options={MODES}
          value={mode}
          onChange={setMode}
        />
      </div>
      {reimport.progress && (
        <p className="st-progress" role="status">
          {reimport.progress}
        </p>
      )}
      {reimport.result && (
        <p className="st-result" role="status">
          {reimport.result}
        </p>
      )}
    </SettingsGroup>
  );
}
