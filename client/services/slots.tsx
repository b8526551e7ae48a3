// The frame's slots: the page title, the filters and the view actions that the active page
// fills and the frame's chrome shows. Every routed view gets a private set of slots; only the
// active view copies its contents into the frame's, and a view that becomes active copies them
// at once even though its page does not rewrite them.

import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";

export interface SlotValues {
  title: ReactNode;
  filters: ReactNode;
  actions: ReactNode;
}

export type SlotName = keyof SlotValues;

const EMPTY: SlotValues = { title: null, filters: null, actions: null };

export class SlotStore {
  private values: SlotValues = EMPTY;
  private readonly listeners = new Set<() => void>();

  get = (): SlotValues => this.values;

  set = (name: SlotName, value: ReactNode): void => {
    if (this.values[name] === value) return;
    this.values = { ...this.values, [name]: value };
    for (const listener of [...this.listeners]) listener();
  };

  replace = (values: SlotValues): void => {
    if (
      values.title === this.values.title &&
      values.filters === this.values.filters &&
      values.actions === this.values.actions
    ) {
      return;
    }
    this.values = values;
    for (const listener of [...this.listeners]) listener();
  };

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };
}

const FrameSlotsContext = createContext<SlotStore>(new SlotStore());
const ViewSlotsContext = createContext<SlotStore | null>(null);

export function FrameSlotsProvider({ children }: { children?: ReactNode }) {
  const [store] = useState(() => new SlotStore());
  return <FrameSlotsContext.Provider value={store}>{children}</FrameSlotsContext.Provider>;
}

/** What the frame's chrome shows. */
export function useFrameSlots(): SlotValues {
  const store = useContext(FrameSlotsContext);
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}

function useSlot(name: SlotName): [ReactNode, (value: ReactNode) => void] {
  const frame = useContext(FrameSlotsContext);
  const view = useContext(ViewSlotsContext);
  const store = view ?? frame;
  const values = useSyncExternalStore(store.subscribe, store.get, store.get);
  const set = useCallback((value: ReactNode) => store.set(name, value), [store, name]);
  return [values[name], set];
}

export function usePageTitleSlot(): { node: ReactNode; set: (node: ReactNode) => void } {
  const [node, set] = useSlot("title");
  return { node, set };
}

export function useFiltersSlot(): { filters: ReactNode; set: (filters: ReactNode) => void } {
  const [filters, set] = useSlot("filters");
  return { filters, set };
}

export function useViewActionsSlot(): { actions: ReactNode; set: (actions: ReactNode) => void } {
  const [actions, set] = useSlot("actions");
  return { actions, set };
}

/** One routed view's private slots; while `active`, mirrored into the frame's. */
export function ViewSlotScope({ active, children }: { active: boolean; children?: ReactNode }) {
  const frame = useContext(FrameSlotsContext);
  const [store] = useState(() => new SlotStore());
  useEffect(() => {
    if (!active) return;
    frame.replace(store.get());
    return store.subscribe(() => frame.replace(store.get()));
  }, [active, frame, store]);
  return <ViewSlotsContext.Provider value={store}>{children}</ViewSlotsContext.Provider>;
}
