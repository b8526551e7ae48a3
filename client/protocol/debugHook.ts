// Test hook for end-to-end journeys: when the address carries "?tuvo-debug=protocol" or the
// per-device store holds "tuvo:debug-protocol" = "1", the request layer and the service object are
// reachable from the page as `window.__tuvoProtocol`. It exposes nothing a page script could not
// already call, and is absent otherwise. Its calls go out under a client id of their own: they are
// writes behind the interface's back, as another device of the same account makes them, so their
// change notices reach this window like any other device's.

import { api } from "./api";
import { isOnline } from "./connectivity";
import { API_ORIGIN, PROD_ORIGIN, isBundledShell, isDesktopHost } from "./origin";
import { ApiError, asClient, clientId, request } from "./request";

export const DEBUG_QUERY_FLAG = "tuvo-debug";
export const DEBUG_STORAGE_KEY = "tuvo:debug-protocol";

export interface ProtocolDebugHandle {
  request: typeof request;
  api: typeof api;
  ApiError: typeof ApiError;
  clientId: string;
  API_ORIGIN: string;
  PROD_ORIGIN: string;
  isBundledShell: boolean;
  isDesktopHost: boolean;
  isOnline: typeof isOnline;
}

declare global {
  interface Window {
    __tuvoProtocol?: ProtocolDebugHandle;
  }
}

function enabled(): boolean {
  try {
    if (new URLSearchParams(location.search).get(DEBUG_QUERY_FLAG) === "protocol") return true;
    return localStorage.getItem(DEBUG_STORAGE_KEY) === "1";
  } catch {
    return false;
  }
}

/** `target`'s functions, each started under the hook's own client id. */
function underHookId<T extends object>(target: T, id: string): T {
  return new Proxy(target, {
    get(object, key, receiver) {
      const value: unknown = Reflect.get(object, key, receiver);
      if (typeof value !== "function") return value;
      return (...args: unknown[]) =>
        asClient(id, () => (value as (...a: unknown[]) => unknown).apply(object, args));
    },
  });
}

/** Installs the hook when asked for; returns whether it did. */
export function installProtocolDebugHook(): boolean {
  if (typeof window === "undefined" || !enabled()) return false;
  const hookId = `${clientId}-hook`;
  window.__tuvoProtocol = {
    request: (...args: Parameters<typeof request>) => asClient(hookId, () => request(...args)),
    api: underHookId(api, hookId),
    ApiError,
    clientId,
    API_ORIGIN,
    PROD_ORIGIN,
    isBundledShell: isBundledShell(),
    isDesktopHost: isDesktopHost(),
    isOnline,
  };
  return true;
}

installProtocolDebugHook();
