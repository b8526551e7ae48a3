// Content the page puts in the frame's slots (the narrow top bar's filters and view actions) is
// drawn by the frame, outside the page. The slot holds one stable element per placement that
// follows the page's model through a small store, so the page never rewrites the slot on redraw.

import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import { useFiltersSlot, useViewActionsSlot } from "../../../services/slots";
import { ListPageProvider, useListPage, type ListPageModel } from "./listPageModel";

class ModelStore {
  private model: ListPageModel | null = null;
  private readonly listeners = new Set<() => void>();
  get = (): ListPageModel | null => this.model;
  set = (model: ListPageModel): void => {
    if (model === this.model) return;
    this.model = model;
    for (const listener of [...this.listeners]) listener();
  };
  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };
}

function InSlot({ store, children }: { store: ModelStore; children: ReactNode }) {
  const model = useSyncExternalStore(store.subscribe, store.get, store.get);
  if (!model) return null;
  return <ListPageProvider value={model}>{children}</ListPageProvider>;
}

/**
 * While `active`, shows `filters` in the frame's filters slot and `actions` (if any) in its
 * view-actions slot; both read the page's current model. The elements are taken once per
 * activation: they must get everything that changes from the model.
 */
export function useSlotBridge(active: boolean, filters: ReactNode, actions?: ReactNode): void {
  const page = useListPage();
  const store = useMemo(() => new ModelStore(), []);
  const { set: setFilters } = useFiltersSlot();
  const { set: setActions } = useViewActionsSlot();
  const content = useRef({ filters, actions });
  content.current = { filters, actions };

  useLayoutEffect(() => store.set(page));

  useEffect(() => {
    if (!active) return undefined;
    const { filters: shownFilters, actions: shownActions } = content.current;
    setFilters(<InSlot store={store}>{shownFilters}</InSlot>);
    if (shownActions) setActions(<InSlot store={store}>{shownActions}</InSlot>);
    return () => {
      setFilters(null);
      if (shownActions) setActions(null);
    };
  }, [active, store, setFilters, setActions]);
}
