// Focus mode: one centred column without the sidebar and secondary chrome. Offered only on
// "/filter/today" and "/filter/next"; plain in-memory state, so every start begins outside it.
// Escape turns it off (only while on), and so does leaving an eligible path.

import { X } from "lucide-react";
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useState,
  type ReactNode,
} from "react";
import { useLocation } from "react-router";
import { useEscapeLayer } from ".";

const ELIGIBLE = new Set(["/filter/today", "/filter/next"]);

export function isFocusEligible(pathname: string): boolean {
  return ELIGIBLE.has(pathname.replace(/\/+$/, ""));
}

export interface FocusModeState {
  active: boolean;
  toggle(): void;
  set(active: boolean): void;
}

const OFF: FocusModeState = { active: false, toggle: () => {}, set: () => {} };
const FocusModeContext = createContext<FocusModeState>(OFF);

export function useFocusMode(): FocusModeState {
  return useContext(FocusModeContext);
}

export function FocusModeProvider({ children }: { children?: ReactNode }) {
  const { pathname } = useLocation();
  const eligible = isFocusEligible(pathname);
  const [active, setActive] = useState(false);

  useEffect(() => {
    if (!eligible) setActive(false);
  }, [eligible]);

  const set = useCallback((on: boolean) => setActive(on && eligible), [eligible]);
  const toggle = useCallback(() => setActive((on) => !on && eligible), [eligible]);
  useEscapeLayer(() => setActive(false), undefined, active);

  const value = useMemo(
    () => ({ active: active && eligible, set, toggle }),
    [active, eligible, set, toggle],
  );
  return <FocusModeContext.Provider value={value}>{children}</FocusModeContext.Provider>;
}

/** The floating pill that turns focus mode off. */
export function FocusExitPill() {
  const { active, set } = useFocusMode();
  if (!active) return null;
  return (
    <button
      type="button"
      className="frame-focus-exit"
      aria-label="Exit focus mode"
      onClick={() => set(false)}
    >
      <X size={14} strokeWidth={2} aria-hidden="true" />
      <span>Exit focus</span>
    </button>
  );
}
