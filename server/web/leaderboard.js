// The top ten, fetched from the server's own "topten" reply and redrawn every few seconds.
(function () {
  'use strict';

  var REFRESH_MS = 10000;
  var TEXTS = {
    en: {
      title: 'TOP 10 HACKERS', rank: '#', hacker: 'HACKER', fame: 'FAME',
      empty: 'No hackers on the board yet.', connecting: '> establishing link\u2026',
      updated: '> link up \u00b7 updated ', lost: '> link lost \u00b7 retrying'
    },
    ru: {
      title: '\u0422\u041e\u041f-10 \u0425\u0410\u041a\u0415\u0420\u041e\u0412', rank: '#',
      hacker: '\u0425\u0410\u041a\u0415\u0420', fame: '\u0421\u041b\u0410\u0412\u0410',
      empty: '\u041d\u0430 \u0434\u043e\u0441\u043a\u0435 \u043f\u043e\u043a\u0430 \u043d\u0438\u043a\u043e\u0433\u043e.',
      connecting: '> \u0443\u0441\u0442\u0430\u043d\u0430\u0432\u043b\u0438\u0432\u0430\u044e \u0441\u0432\u044f\u0437\u044c\u2026',
      updated: '> \u0441\u0432\u044f\u0437\u044c \u0435\u0441\u0442\u044c \u00b7 \u043e\u0431\u043d\u043e\u0432\u043b\u0435\u043d\u043e ',
      lost: '> \u0441\u0432\u044f\u0437\u044c \u043f\u043e\u0442\u0435\u0440\u044f\u043d\u0430 \u00b7 \u043f\u043e\u0432\u0442\u043e\u0440'
    }
  };
  var lang = (navigator.language || 'en').toLowerCase().indexOf('ru') === 0 ? 'ru' : 'en';
  var t = TEXTS[lang];

  document.documentElement.lang = lang;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (el) {
    var key = el.getAttribute('data-text');
    if (t[key]) el.textContent = t[key];
  });

  var board = document.getElementById('board');
  var empty = document.getElementById('empty');
  var status = document.getElementById('status');

  function cell(cls, text) {
    var span = document.createElement('span');
    span.className = cls;
    span.textContent = text;  // nicknames are never read as markup
    return span;
  }

  function render(users) {
    var rows = document.createDocumentFragment();
    users.forEach(function (user, i) {
      var li = document.createElement('li');
      li.className = 'row';
      li.appendChild(cell('rank', (i + 1 < 10 ? '0' : '') + (i + 1)));
      li.appendChild(cell('name', String(user.nickname || '')));
      li.appendChild(cell('fame', String(Number(user.fameAmount) || 0)));
      rows.appendChild(li);
    });
    board.textContent = '';
    board.appendChild(rows);
    empty.hidden = users.length > 0;
  }

  function load() {
    fetch('topten', { cache: 'no-store' })
      .then(function (reply) { return reply.json(); })
      .then(function (data) {
        if (!data || data.status !== 'success') throw new Error('refused');
        render(Array.isArray(data.allUsers) ? data.allUsers : []);
        status.className = 'status';
        status.textContent = t.updated + new Date().toLocaleTimeString();
      })
      .catch(function () {
        status.className = 'status error';
        status.textContent = t.lost;
      })
      .then(function () { setTimeout(load, REFRESH_MS); });
  }

  load();
})();
