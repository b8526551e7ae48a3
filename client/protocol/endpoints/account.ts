// The account's other reads: notifications and their settings, the quote reminder, API tokens,
// the MCP connection and referrals. Their records belong to the modules that show them.

import { request } from "../request";

export const accountEndpoints = {
  notifications: <T = unknown>() => request<T>("GET", "/notifications"),
  notificationPrefs: <T = unknown>() => request<T>("GET", "/notifications/preferences"),
  quoteReminder: <T = unknown>() => request<T>("GET", "/quotes/reminder"),
  tokens: <T = unknown>() => request<T>("GET", "/tokens"),
  mcpConnection: <T = unknown>() => request<T>("GET", "/mcp/connection"),
  referrals: <T = unknown>() => request<T>("GET", "/referrals"),
};
