// Saving a list's view settings: the personal state (sent with the whole state; the answer
// replaces the "listViewStates" cache; offline it waits in the outbox; a refusal is silent, the
// address keeps the setting), and "Save view", the list's shared default.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { qk } from "../../../data";
import { optimisticWrite, useOptimisticPorts } from "../../../data/optimistic";
import { api, type ListViewState, type ListViewStates } from "../../../protocol";
import { toast } from "../../../services";

export const SAVED_VIEW_MESSAGE = "Saved this view as the default for everyone.";
export const SAVE_VIEW_FAILED = "Couldn't save the view for everyone. Please try again.";

export interface ViewSettingsSaver {
  /** Sends the personal state; with `now`, the cache shows it before the answer arrives. */
  savePersonal: (state: ListViewState, now?: boolean) => void;
  /** "Save view": ignored while one is running. */
  saveDefault: (state: ListViewState) => void;
  savingDefault: boolean;
}

export function useViewSettingsSaver(listId: string): ViewSettingsSaver {
  const client = useQueryClient();
  const [savingDefault, setSavingDefault] = useState(false);
  const running = useRef(false);

  const ports = useOptimisticPorts();

  const savePersonal = useCallback(
    (state: ListViewState, now = false) => {
      if (!listId) return;
      const key = qk.listViewStates();
      const show = () =>
        client.setQueryData<ListViewStates>(key, (map) => ({ ...(map ?? {}), [listId]: state }));
      // The personal state stands on this device whatever the service answers (a refusal is
      // ignored; the address still carries the setting), so the write has nothing to restore.
      if (now) show();
      void optimisticWrite(ports, {
        send: () => api.setListViewState(listId, state),
        reconcile: (map) => {
          if (map && typeof map === "object") client.setQueryData(key, map);
        },
        // Offline the cache (persisted with it) holds the state until the outbox sends it.
        queue: { kind: "setListViewState", listId, state },
        keep: show,
      });
    },
    [client, listId, ports],
  );

  const saveDefault = useCallback(
    (state: ListViewState) => {
      if (!listId || running.current) return;
      running.current = true;
      setSavingDefault(true);
      void optimisticWrite(ports, {
        send: () => api.setListDefaultView(listId, state),
        reconcile: () => {
          void client.invalidateQueries({ queryKey: qk.lists() });
          toast.success(SAVED_VIEW_MESSAGE);
        },
        failureMessage: SAVE_VIEW_FAILED,
      }).finally(() => {
        running.current = false;
        setSavingDefault(false);
      });
    },
    [client, listId, ports],
  );

  return { savePersonal, saveDefault, savingDefault };
}
