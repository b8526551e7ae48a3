// What every group reads of the page: the query, and where it reports whether it is shown.

import { createContext, useContext } from "react";

export interface SettingsSearch {
  query: string;
  report: (groupId: string, visible: boolean) => void;
  /** The address's fragment without "#": a group whose anchor it names opens. */
  fragment: string;
}

export const SettingsSearchContext = createContext<SettingsSearch>({
  query: "",
  report: () => {},
  fragment: "",
});

export function useSettingsSearch(): SettingsSearch {
  return useContext(SettingsSearchContext);
}
