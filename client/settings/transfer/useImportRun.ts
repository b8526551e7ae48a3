// One importer's run: busy while it lasts, the result text after, and meanwhile a progress line:
// the files being read, the upload's share (in a browser), then the service's own count (asked
// for every half second under the import's id). Every cached view is refreshed after a success.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { invalidateEverything } from "../../data";
import { api, newId, type ImportTracking } from "../../protocol";
import { failureText, serviceText, uploadText } from "./importTexts";

const POLL_MS = 500;

export interface ImportSteps {
  tracking: ImportTracking;
  /** Shows a line of progress of the client's own (reading files). */
  report: (text: string) => void;
}

export interface ImportRun {
  busy: boolean;
  result: string | null;
  progress: string | null;
  /** Runs `work`, whose answer is the result text; a failure shows "Import failed: …". */
  start: (work: (steps: ImportSteps) => Promise<string>, fallback: string) => Promise<void>;
}

export function useImportRun(): ImportRun {
  const client = useQueryClient();
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<string | null>(null);
  const [progress, setProgress] = useState<string | null>(null);
  const running = useRef(false);

  const start = useCallback(
    async (work: (steps: ImportSteps) => Promise<string>, fallback: string) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      setResult(null);
      setProgress(null);
      const importId = newId();
      let active = true;
      // The service answers 404 until the upload has arrived; the upload's line stays till then.
      const poll = async () => {
        while (active) {
          await new Promise((resolve) => setTimeout(resolve, POLL_MS));
          if (!active) break;
          try {
            const text = serviceText(await api.importProgress(importId));
            if (active && text) setProgress(text);
          } catch {
            // Not started yet on the service, or another instance holds it: no count to show.
          }
        }
      };
      const steps: ImportSteps = {
        tracking: {
          importId,
          onUploadProgress: (sent, total) => {
            if (active) setProgress(uploadText(sent, total));
          },
        },
        report: (text) => {
          if (active) setProgress(text);
        },
      };
      void poll();
      try {
        const text = await work(steps);
        setResult(text);
        await invalidateEverything(client);
      } catch (error) {
        setResult(failureText(error, fallback));
      } finally {
        active = false;
        running.current = false;
        setBusy(false);
        setProgress(null);
      }
    },
    [client],
  );

  return { busy, result, progress, start };
}
