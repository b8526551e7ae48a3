// Saving a list's view settings: the personal state (sent with the whole state; the answer
// replaces the "listViewStates" cache; failures are silent, the address keeps the setting), and
// "Save view", the list's shared default.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { qk } from "../../../data";
import { api, type ListViewState, type ListViewStates } from "../../../protocol";
import { toast, toastError } from "../../../services";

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

  const savePersonal = useCallback(
    (state: ListViewState, now = false) => {
      if (!listId) return;
      if (now) {
        client.setQueryData<ListViewStates>(qk.listViewStates(), (map) => ({
          ...(map ?? {}),
          [listId]: state,
        }));
      }
      api.setListViewState(listId, state).then(
        (map) => {
          if (map && typeof map === "object") client.setQueryData(qk.listViewStates(), map);
        },
        // Silent: the address still carries the setting for this session.
        () => {},
      );
    },
    [client, listId],
  );

  const saveDefault = useCallback(
    (state: ListViewState) => {
      if (!listId || running.current) return;
      running.current = true;
      setSavingDefault(true);
      api
        .setListDefaultView(listId, state)
        .then(
          () => {
            void client.invalidateQueries({ queryKey: qk.lists() });
            toast.success(SAVED_VIEW_MESSAGE);
          },
          (error: unknown) => toastError(error, SAVE_VIEW_FAILED),
        )
        .finally(() => {
          running.current = false;
          setSavingDefault(false);
        });
    },
    [client, listId],
  );

  return { savePersonal, saveDefault, savingDefault };
}
