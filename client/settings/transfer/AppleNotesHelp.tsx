// How to export from Apple Notes: the exporter script (an asset of the interface), the Terminal
// command that runs it, and what it makes.

import { Download } from "lucide-react";
import { useEffect, useState } from "react";
import { saveFile } from "../../services/downloads/saveFile";
import { Button } from "../../ui";

export const EXPORTER_PATH = "/Export-Apple-Notes.command";
export const EXPORTER_NAME = "Export-Apple-Notes.command";
export const EXPORTER_COMMAND =
  "chmod +x ~/Downloads/Export-Apple-Notes.command && ~/Downloads/Export-Apple-Notes.command";

async function downloadExporter(): Promise<void> {
  const response = await fetch(EXPORTER_PATH);
  if (!response.ok) throw new Error(`${response.status}`);
  saveFile({
    filename: EXPORTER_NAME,
    mimeType: "application/octet-stream",
    bytes: new Uint8Array(await response.arrayBuffer()),
  });
}

export function AppleNotesHelp() {
  const [copied, setCopied] = useState(false);
  const [error, setError] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);
  const copy = () => {
    void navigator.clipboard?.writeText(EXPORTER_COMMAND).then(
      () => setCopied(true),
      () => {},
    );
  };
  return (
    <>
      <p className="st-text">
        On a Mac, download our exporter, run it once, then upload the <code>.zip</code> it makes (or
        pick the export folder). HTML is converted to Markdown and your sub-folders are kept.
      </p>
      <ol>
        <li>
          <Button
            size="sm"
            icon={Download}
            onClick={() => {
              setError(false);
              downloadExporter().catch(() => setError(true));
            }}
          >
            Download Mac exporter
          </Button>{" "}
          It runs entirely on your Mac — nothing is uploaded by the script.
          {error && (
            <span className="st-error" role="alert">
              {" "}
              Couldn't download the exporter. Please try again.
            </span>
          )}
        </li>
        <li>
          Open Terminal and run:
          <div className="st-command">
            <code className="st-command__text">{EXPORTER_COMMAND}</code>
            <Button size="sm" onClick={copy}>
              {copied ? "Copied" : "Copy"}
            </Button>
          </div>
        </li>
        <li>
          The first run asks to control Notes: allow it. The exporter saves a folder and a matching
          ZIP to your Desktop; upload either of them here.
        </li>
      </ol>
    </>
  );
}
