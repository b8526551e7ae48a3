// Frame-level chrome state: the drawer (narrow layout) and the profile overlay. Both close on
// every pathname change; opening the profile closes the drawer, and the profile's back action
// reopens the drawer in the narrow layout only.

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
import { useIsMobile } from "../../services/useIsMobile";

export interface FrameChrome {
  drawerOpen: boolean;
  openDrawer(): void;
  closeDrawer(): void;
  profileOpen: boolean;
  openProfile(): void;
  /** `back`: the profile's back action (reopens the drawer in the narrow layout). */
  closeProfile(options?: { back?: boolean }): void;
}

const NONE: FrameChrome = {
  drawerOpen: false,
  openDrawer: () => {},
  closeDrawer: () => {},
  profileOpen: false,
  openProfile: () => {},
  closeProfile: () => {},
};

const ChromeContext = createContext<FrameChrome>(NONE);

export function useFrameChrome(): FrameChrome {
  return useContext(ChromeContext);
}

export function FrameChromeProvider({ children }: { children?: ReactNode }) {
  const { pathname } = useLocation();
  const narrow = useIsMobile();
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [profileOpen, setProfileOpen] = useState(false);

  useEffect(() => {
    setDrawerOpen(false);
    setProfileOpen(false);
  }, [pathname]);

  const openDrawer = useCallback(() => setDrawerOpen(true), []);
  const closeDrawer = useCallback(() => setDrawerOpen(false), []);
  const openProfile = useCallback(() => {
    setDrawerOpen(false);
    setProfileOpen(true);
  }, []);
  const closeProfile = useCallback(
    (options: { back?: boolean } = {}) => {
      setProfileOpen(false);
      if (options.back && narrow) setDrawerOpen(true);
    },
    [narrow],
  );

  const value = useMemo(
    () => ({ drawerOpen, openDrawer, closeDrawer, profileOpen, openProfile, closeProfile }),
    [drawerOpen, openDrawer, closeDrawer, profileOpen, openProfile, closeProfile],
  );
  return <ChromeContext.Provider value={value}>{children}</ChromeContext.Provider>;
}
