// The sync-status pill, drawn whether or not anyone is signed in: nothing while online with
// nothing pending; "Offline", "Offline · N pending" or "Syncing N…" otherwise.

import { ArrowDownUp, CloudOff } from "lucide-react";
import { useOnline } from "../../protocol";
import { usePendingSync } from "../../data";
import "./syncStatus.css";

export interface SyncStatusText {
  label: string;
  title: string;
}

/** The pill's text and hover text, or null when it shows nothing. */
export function syncStatusText(online: boolean, pending: number): SyncStatusText | null {
  if (online && pending <= 0) return null;
  if (!online) {
    return {
      label: pending > 0 ? `Offline · ${pending} pending` : "Offline",
      title:
        "You’re offline. Changes are saved on this device and will sync automatically when you reconnect.",
    };
  }
  return { label: `Syncing ${pending}…`, title: "Syncing your offline changes…" };
}

export function SyncStatus() {
  const online = useOnline();
  const pending = usePendingSync();
  const text = syncStatusText(online, pending);
  return (
    <div className="sync-status-region" role="status" aria-live="polite">
      {text && (
        <span className="sync-status" title={text.title} data-offline={online ? undefined : ""}>
          {online ? (
            <ArrowDownUp size={14} strokeWidth={1.75} aria-hidden="true" />
          ) : (
            <CloudOff size={14} strokeWidth={1.75} aria-hidden="true" />
          )}
          {text.label}
        </span>
      )}
    </div>
  );
}
