import js from "@eslint/js";
import globals from "globals";
import importPlugin from "eslint-plugin-import";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

// The interface's layers, bottom first. A folder may import its own layer and the layers below it,
// never one above (client/CONTEXT.md explains the order).
const LAYERS = [
  ["protocol"],
  ["services"],
  ["data"],
  ["ui"],
  ["tasks"],
  ["viewKit"],
  // Screens: the task views and the feature pages.
  [
    "views",
    "account",
    "assistant",
    "calendar",
    "editor",
    "goals",
    "notes",
    "planning",
    "reminders",
    "search",
    "settings",
  ],
  ["frame"],
];

// Screens stand side by side and never import each other; the list page hosts its board and
// timeline modes.
const SCREENS = [
  ...LAYERS[6].filter((name) => name !== "views").map((name) => `./${name}`),
  "./views/board",
  "./views/filters",
  "./views/list",
  "./views/timeline",
];
const HOSTED = { "./views/list": ["./views/board", "./views/timeline"] };

const layerZones = LAYERS.flatMap((layer, index) => {
  const above = LAYERS.slice(index + 1).flat();
  return above.length === 0
    ? []
    : layer.map((name) => ({
        target: `./${name}`,
        from: above.map((upper) => `./${upper}`),
        message: `${name}/ sits below ${above.join(", ")}: move the shared part down instead.`,
      }));
});

const screenZones = SCREENS.map((screen) => ({
  target: screen,
  from: SCREENS.filter((other) => other !== screen && !(HOSTED[screen] ?? []).includes(other)),
  message: "Screens do not import each other: move the shared part into viewKit/ or below.",
}));

// The data layer reaches the services (toasts, idle queue, sounds) only through data/ports.
const portZone = {
  target: "./data/!(ports)/**/*",
  from: "./services",
  message: "data/ reaches the services only through data/ports.",
};
const portRootZone = {
  target: "./data/*.{ts,tsx}",
  from: "./services",
  message: "data/ reaches the services only through data/ports.",
};

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    files: ["**/*.{ts,tsx}"],
    languageOptions: { ecmaVersion: 2022, globals: { ...globals.browser } },
    plugins: { "react-hooks": reactHooks, import: importPlugin },
    settings: {
      "import/resolver": { node: { extensions: [".ts", ".tsx", ".js"] } },
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "warn",
      "@typescript-eslint/no-explicit-any": "error",
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_" },
      ],
      "import/no-restricted-paths": [
        "error",
        {
          basePath: import.meta.dirname,
          zones: [...layerZones, ...screenZones, portZone, portRootZone],
        },
      ],
    },
  },
  // Every endpoint is spelled once, in protocol/endpoints/<area>.ts; everything else calls it
  // through `api`, so the contract test sees every call and the outbox replays the same functions.
  {
    files: ["**/*.{ts,tsx}"],
    ignores: ["protocol/**", "**/*.test.{ts,tsx}", "**/testing/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["**/protocol", "**/protocol/index", "**/protocol/request"],
              importNames: ["request"],
              message: "Spell the call in protocol/endpoints/<area>.ts and call it through api.",
            },
          ],
        },
      ],
    },
  },
);
